#ifndef CQUESTMANAGER_H
#define CQUESTMANAGER_H

#include "Utils/CSingleton.h"

namespace Quests
{
// Keeps the quests and offers them the world's events.
class CQuestManager : public CSingleton<CQuestManager>
{
    friend class CSingleton<CQuestManager>;

private:
    CQuestManager();
    ~CQuestManager() override;
};
} // namespace Quests

#endif
