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
} // namespace Quests
