#ifndef SQUESTNODE_H
#define SQUESTNODE_H

#include "Logic/Quests/SQuestRequirement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quests
{
// A page the quest writes into the notepad, under a caption.
struct SQuestNote
{
    std::wstring page;
    std::wstring content;
};

// One step of a quest: what it waits for, what it does and writes on entry,
// and where it may go next.
struct SQuestNode
{
    std::vector<std::unique_ptr<SQuestRequirement>> requirements;
    std::vector<std::wstring> actions;
    std::vector<SQuestNote> notes;
    std::vector<int32_t> children;
};
} // namespace Quests

#endif
