#ifndef RECORDINGQUEST_H
#define RECORDINGQUEST_H

#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CQuestManager.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A quest that notes every event offered to it, and may act on it.
class RecordingQuest : public Quests::CQuest
{
public:
    typedef std::vector<std::pair<int, std::wstring>> Events;

    // Adds a recording quest to the quest manager; its events land in `events`.
    static void Install(Events& events, std::function<void()> onEvent = nullptr)
    {
        Quests::CQuestManager::GetSingleton()->AddQuest(std::make_unique<RecordingQuest>(events, onEvent));
    }

    RecordingQuest(Events& events, std::function<void()> onEvent) : mEvents(events), mOnEvent(onEvent) {}

    void HandleEvent(const Quests::CQuestEvent& event) override
    {
        mEvents.emplace_back(event.mKind, event.mValue);
        if (mOnEvent)
            mOnEvent();
    }

private:
    Events& mEvents;
    std::function<void()> mOnEvent;
};

#endif
