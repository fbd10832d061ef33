#ifndef CPHYSICALDEATHBYGENRE_H
#define CPHYSICALDEATHBYGENRE_H

#include "Logic/Quests/CQuestEvent.h"

namespace Quests
{
// A physical of the genre has died.
class CPhysicalDeathByGenre : public CQuestEvent
{
public:
    explicit CPhysicalDeathByGenre(const std::wstring& genre) : CQuestEvent(PhysicalDeathByGenre, genre) {}
};
} // namespace Quests

#endif
