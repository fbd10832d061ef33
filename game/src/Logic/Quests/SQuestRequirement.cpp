/*
 * Combines an event countdown with a flag lookup in CQuestManager to decide whether one
 * requirement holds.
 */
#include "Logic/Quests/SQuestRequirement.h"

#include "Logic/Quests/CQuestManager.h"

namespace Quests
{
void SQuestRequirement::Offer(const CQuestEvent* offered)
{
    if (unsatisfiable)
    {
        satisfied = false;
        return;
    }
    bool eventPart = true;
    if (count > 0 && event && offered)
    {
        eventPart = false;
        if (event->Matches(*offered))
        {
            // With a count of 2 the first match leaves 1, the second 0; later offers then need
            // only the flag.
            --count;
            eventPart = count == 0;
        }
    }
    const bool flagPart = flag.empty() || CQuestManager::GetSingleton()->IsFlagDefined(flag);
    satisfied = eventPart && flagPart;
}

void SQuestRequirement::Reset()
{
    count = loadedCount;
    satisfied = false;
}
} // namespace Quests
