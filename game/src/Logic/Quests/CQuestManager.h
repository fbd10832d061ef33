#ifndef CQUESTMANAGER_H
#define CQUESTMANAGER_H

#include "Utils/CSingleton.h"

#include <string>

namespace Quests
{
// Keeps the quests and offers them the world's events.
class CQuestManager : public CSingleton<CQuestManager>
{
    friend class CSingleton<CQuestManager>;

public:
    // Creates a quest from its file and adds it to the quests.
    void LoadQuest(const std::string& file);

private:
    CQuestManager();
    ~CQuestManager() override;
};
} // namespace Quests

#endif
