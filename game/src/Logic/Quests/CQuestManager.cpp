#include "Logic/Quests/CQuestManager.h"

#include "Logic/Quests/CQuest.h"
#include "Utils/Diagnostics.h"

namespace Quests
{
CQuestManager::CQuestManager()
{
    Diagnostics::Line("CQuestManager::CQuestManager()");
}

CQuestManager::~CQuestManager()
{
    Diagnostics::Line("CQuestManager::~CQuestManager()");
}

void CQuestManager::LoadQuest(const std::string& file)
{
    // The quest reader is not part of the engine yet: the quest stays empty,
    // as one whose file cannot be read.
    AddQuest(std::make_unique<CQuest>());
}

void CQuestManager::AddQuest(std::unique_ptr<CQuest> quest)
{
    mQuests.push_back(std::move(quest));
}

void CQuestManager::DispatchEvent(const CQuestEvent& event)
{
    // A quest's actions may load further quests: index, not iterator.
    for (size_t i = 0; i < mQuests.size(); ++i)
        mQuests[i]->HandleEvent(event);
}
} // namespace Quests
