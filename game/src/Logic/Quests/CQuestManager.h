#ifndef CQUESTMANAGER_H
#define CQUESTMANAGER_H

#include "Utils/CSingleton.h"

#include <memory>
#include <string>
#include <vector>

namespace Quests
{
class CQuest;
class CQuestEvent;

// Keeps the quests and offers them the world's events.
class CQuestManager : public CSingleton<CQuestManager>
{
    friend class CSingleton<CQuestManager>;

public:
    // Creates a quest from its file and adds it to the quests.
    void LoadQuest(const std::string& file);
    // Appends a quest to the quests.
    void AddQuest(std::unique_ptr<CQuest> quest);
    // Offers the event to every quest in turn; the event is only borrowed.
    void DispatchEvent(const CQuestEvent& event);

private:
    CQuestManager();
    ~CQuestManager() override;

    std::vector<std::unique_ptr<CQuest>> mQuests;
};
} // namespace Quests

#endif
