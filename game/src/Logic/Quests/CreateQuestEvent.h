#ifndef CREATEQUESTEVENT_H
#define CREATEQUESTEVENT_H

#include "Logic/Quests/SQuestRequirement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quests
{
// An event of that kind (0 to 5) with that value; null for another kind.
std::unique_ptr<CQuestEvent> MakeQuestEvent(int32_t kind, const std::wstring& value);

// Appends the requirement that a quest file's "req" element makes of its
// type and parameters. A known type without a parameter makes a requirement
// that is never met; false then, so the reader can say so. A type it does
// not know makes one that always holds.
bool CreateQuestEvent(const std::string& type, const std::vector<std::wstring>& params,
                      std::vector<std::unique_ptr<SQuestRequirement>>& requirements);
} // namespace Quests

#endif
