#include "Logic/Quests/CQuestManager.h"

#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CreateQuestEvent.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

namespace Quests
{
namespace
{
const char* const kTestQuest = "data/plot/test-quest.xml";
}

CQuestManager::CQuestManager()
{
    Diagnostics::Line("CQuestManager::CQuestManager()");
    // A game without the sample plot has no quest file there; only a file
    // that exists and cannot be read is worth a line.
    if (FileExists(kTestQuest))
        LoadQuest(kTestQuest);
    else
        AddQuest(std::make_unique<CQuest>());
}

CQuestManager::~CQuestManager()
{
    Diagnostics::Line("CQuestManager::~CQuestManager()");
}

void CQuestManager::LoadQuest(const std::string& file)
{
    auto quest = std::make_unique<CQuest>();
    quest->LoadFromXml(file);
    AddQuest(std::move(quest));
}

void CQuestManager::AddQuest(std::unique_ptr<CQuest> quest)
{
    mQuests.push_back(std::move(quest));
}

void CQuestManager::DispatchEvent(const CQuestEvent& event)
{
    if (mHoldDepth > 0)
    {
        if (std::unique_ptr<CQuestEvent> copy = MakeQuestEvent(event.mKind, event.mValue))
            mHeldEvents.push_back(std::move(copy));
        return;
    }
    // A quest's actions may load further quests: index, not iterator.
    for (size_t i = 0; i < mQuests.size(); ++i)
        mQuests[i]->HandleEvent(event);
}

void CQuestManager::ReleaseEvents()
{
    if (mHoldDepth > 0)
        --mHoldDepth;
    if (mHoldDepth > 0 || mReleasing)
        return;
    // An event's actions may hold and release again (a sweep of their own):
    // what that adds waits in the queue until this event has reached every
    // quest, so every quest hears the events in the order raised.
    mReleasing = true;
    while (!mHeldEvents.empty())
    {
        std::unique_ptr<CQuestEvent> event = std::move(mHeldEvents.front());
        mHeldEvents.erase(mHeldEvents.begin());
        DispatchEvent(*event);
    }
    mReleasing = false;
}

bool& CQuestManager::DefineFlag(const std::wstring& flag)
{
    return mFlags.emplace(flag, false).first->second;
}

void CQuestManager::UndefineFlag(const std::wstring& flag)
{
    mFlags.erase(flag);
}

bool CQuestManager::IsFlagDefined(const std::wstring& flag) const
{
    return mFlags.count(flag) != 0;
}

void CQuestManager::ResetQuests()
{
    for (const std::unique_ptr<CQuest>& quest : mQuests)
        quest->Reset();
}

CQuestEventHold::CQuestEventHold()
{
    if (CQuestManager* quests = CQuestManager::GetSingletonIfExists())
    {
        quests->HoldEvents();
        mHolding = true;
    }
}

CQuestEventHold::~CQuestEventHold()
{
    if (!mHolding)
        return;
    if (CQuestManager* quests = CQuestManager::GetSingletonIfExists())
        quests->ReleaseEvents();
}
} // namespace Quests
