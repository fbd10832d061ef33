#ifndef SQUESTREQUIREMENT_H
#define SQUESTREQUIREMENT_H

#include "Logic/Quests/CQuestEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quests
{
// One requirement of a quest node: an event to wait for (a number of times)
// and a quest flag that must be defined.
struct SQuestRequirement
{
    // Offers the event (null for none): counts a matching event down and
    // records in `satisfied` whether the requirement now holds.
    void Offer(const CQuestEvent* offered);
    // Back to the counter as read from the file.
    void Reset();

    std::unique_ptr<CQuestEvent> event;
    // How many more matching events are needed.
    uint32_t count = 0;
    std::wstring flag;
    bool satisfied = false;
    // The count the file gave, for a new game.
    uint32_t loadedCount = 0;
    // A requirement whose type needs a parameter the file did not give can
    // never be met: it waits for nothing that could happen.
    bool unsatisfiable = false;
};
} // namespace Quests

#endif
