#ifndef CITEMGIVEN_H
#define CITEMGIVEN_H

#include "Logic/Quests/CQuestEvent.h"

namespace Quests
{
// An NPC has handed the item of that id to the players.
class CItemGiven : public CQuestEvent
{
public:
    explicit CItemGiven(const std::wstring& item) : CQuestEvent(ItemGiven, item) {}
};
} // namespace Quests

#endif
