#include "Logic/Quests/CQuestManager.h"

#include <cstdio>

namespace Quests
{
CQuestManager::CQuestManager()
{
    std::fprintf(stderr, "CQuestManager::CQuestManager()\n");
}

CQuestManager::~CQuestManager()
{
    std::fprintf(stderr, "CQuestManager::~CQuestManager()\n");
}

void CQuestManager::LoadQuest(const std::string& file)
{
    // The quest reader is not part of the engine yet; the file is accepted unread.
}
} // namespace Quests
