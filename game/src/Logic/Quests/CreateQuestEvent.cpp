/*
 * Builds quest requirements from a type name and its parameters, and event objects from a kind and
 * a value. CreateQuestEvent finds the name in a table and passes the kind to MakeQuestEvent, while
 * "FlagDefined" only stores a flag name. CQuestManager uses the same factory to copy an event that
 * it has to hold back. Whatever the input, one call appends one requirement to the caller's list.
 */
#include "Logic/Quests/CreateQuestEvent.h"

#include "Logic/Quests/CDifficultySet.h"
#include "Logic/Quests/CItemGiven.h"
#include "Logic/Quests/CItemTaken.h"
#include "Logic/Quests/CPhysicalDeathByGenre.h"
#include "Logic/Quests/CPhysicalDeathById.h"
#include "Logic/Quests/CStatementDisplay.h"
#include "Utils/StringUtils.h"

namespace Quests
{
namespace
{
struct SEventType
{
    const char* name;
    int32_t kind;
};

const SEventType kEventTypes[] = {
    {"PhysicalDeathById", CQuestEvent::PhysicalDeathById},
    {"PhysicalDeathByGenre", CQuestEvent::PhysicalDeathByGenre},
    {"StatementDisplay", CQuestEvent::StatementDisplay},
    {"ItemGiven", CQuestEvent::ItemGiven},
    {"ItemTaken", CQuestEvent::ItemTaken},
    {"DifficultySet", CQuestEvent::DifficultySet},
};
} // namespace

std::unique_ptr<CQuestEvent> MakeQuestEvent(int32_t kind, const std::wstring& value)
{
    // A new kind needs a case here as well as a row in the table: DispatchEvent queues a held
    // event only when this returns a copy.
    switch (kind)
    {
    case CQuestEvent::PhysicalDeathById:
        return std::make_unique<CPhysicalDeathById>(value);
    case CQuestEvent::PhysicalDeathByGenre:
        return std::make_unique<CPhysicalDeathByGenre>(value);
    case CQuestEvent::StatementDisplay:
        return std::make_unique<CStatementDisplay>(value);
    case CQuestEvent::ItemGiven:
        return std::make_unique<CItemGiven>(value);
    case CQuestEvent::ItemTaken:
        return std::make_unique<CItemTaken>(value);
    case CQuestEvent::DifficultySet:
        return std::make_unique<CDifficultySet>(value);
    default:
        return nullptr;
    }
}

bool CreateQuestEvent(const std::string& type, const std::vector<std::wstring>& params,
                      std::vector<std::unique_ptr<SQuestRequirement>>& requirements)
{
    auto requirement = std::make_unique<SQuestRequirement>();
    bool complete = true;
    if (type == "FlagDefined")
    {
        if (params.empty())
            complete = false;
        else
            requirement->flag = params[0];
    }
    else
    {
        for (const SEventType& known : kEventTypes)
        {
            if (type != known.name)
                continue;
            if (params.empty())
            {
                complete = false;
                break;
            }
            requirement->event = MakeQuestEvent(known.kind, params[0]);
            // One matching event is enough when no number is given. A count of 0 makes Offer skip
            // the event part.
            requirement->count = params.size() >= 2 ? WStringToUInt(params[1]) : 1;
            break;
        }
    }
    // An incomplete requirement has neither event nor flag, which Offer would otherwise take as
    // met.
    requirement->unsatisfiable = !complete;
    requirement->loadedCount = requirement->count;
    requirements.push_back(std::move(requirement));
    return complete;
}
} // namespace Quests
