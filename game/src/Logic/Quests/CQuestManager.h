#ifndef CQUESTMANAGER_H
#define CQUESTMANAGER_H

#include "Utils/CSingleton.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quests
{
class CQuest;
class CQuestEvent;

// Keeps the quests and the quest flags, and offers the quests the world's
// events.
class CQuestManager : public CSingleton<CQuestManager>
{
    friend class CSingleton<CQuestManager>;

public:
    // Creates a quest from its file and adds it to the quests, also when the
    // file cannot be read (that quest never moves).
    void LoadQuest(const std::string& file);
    // Appends a quest to the quests.
    void AddQuest(std::unique_ptr<CQuest> quest);
    // Offers the event to every quest in turn; the event is only borrowed.
    // While events are held back (HoldEvents) a copy waits instead.
    void DispatchEvent(const CQuestEvent& event);

    // The physical registry deletes physicals in batches, and a physical's
    // destructor raises its death events. Their quest actions may kill,
    // delete or look up physicals, which must not happen while the batch is
    // half deleted: the registry holds the events back for the batch, and
    // they are dispatched, in the order raised, when the outermost hold ends.
    void HoldEvents() { ++mHoldDepth; }
    void ReleaseEvents();
    size_t GetHeldEventCount() const { return mHeldEvents.size(); }

    // Adds the flag unmarked when it is absent; the flag's mark.
    bool& DefineFlag(const std::wstring& flag);
    void UndefineFlag(const std::wstring& flag);
    // Whether the flag is present, whatever its mark.
    bool IsFlagDefined(const std::wstring& flag) const;
    const std::map<std::wstring, bool>& GetFlags() const { return mFlags; }
    // Forgets every flag: they are the progress of one game.
    void ClearFlags() { mFlags.clear(); }

    // Every quest back to its start, counters as loaded: a new or loaded
    // game does not go on from where the last one left.
    void ResetQuests();

    const std::vector<std::unique_ptr<CQuest>>& GetQuests() const { return mQuests; }

private:
    CQuestManager();
    ~CQuestManager() override;

    std::vector<std::unique_ptr<CQuest>> mQuests;
    std::map<std::wstring, bool> mFlags;
    int mHoldDepth = 0;
    bool mReleasing = false;
    std::vector<std::unique_ptr<CQuestEvent>> mHeldEvents;
};

// Holds the quest events back while it lives (see CQuestManager::HoldEvents);
// nothing when there are no quests.
class CQuestEventHold
{
public:
    CQuestEventHold();
    ~CQuestEventHold();
    CQuestEventHold(const CQuestEventHold&) = delete;
    CQuestEventHold& operator=(const CQuestEventHold&) = delete;

private:
    bool mHolding = false;
};
} // namespace Quests

#endif
