#ifndef CITEMTAKEN_H
#define CITEMTAKEN_H

#include "Logic/Quests/CQuestEvent.h"

namespace Quests
{
// An NPC has taken the item of that id from the players.
class CItemTaken : public CQuestEvent
{
public:
    explicit CItemTaken(const std::wstring& item) : CQuestEvent(ItemTaken, item) {}
};
} // namespace Quests

#endif
