#ifndef CPHYSICALDEATHBYID_H
#define CPHYSICALDEATHBYID_H

#include "Logic/Quests/CQuestEvent.h"

namespace Quests
{
// The named physical has died.
class CPhysicalDeathById : public CQuestEvent
{
public:
    explicit CPhysicalDeathById(const std::wstring& name) : CQuestEvent(PhysicalDeathById, name) {}
};
} // namespace Quests

#endif
