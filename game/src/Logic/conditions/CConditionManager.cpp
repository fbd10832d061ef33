/*
 * Updates the registered conditions whenever its frame step runs. Each condition's mIndex is its
 * slot in mConditions, and Register() and Unregister() must keep the two in step.
 */
#include "Logic/conditions/CConditionManager.h"

#include "CGame.h"
#include "Logic/conditions/CCondition.h"
#include "Utils/Diagnostics.h"

CConditionManager::CConditionManager()
{
    Diagnostics::Line("CConditionManager::CConditionManager()");
    CGame::GetSingleton()->AddFrameListener(this);
}

CConditionManager::~CConditionManager()
{
    Diagnostics::Line("CConditionManager::~CConditionManager()");
    // Conditions may outlive the manager; with -1 they no longer try to unregister and Check()
    // updates them itself.
    for (CCondition* condition : mConditions)
        condition->mIndex = -1;
}

void CConditionManager::FrameStarted(float secondsElapsed)
{
    for (CCondition* condition : mConditions)
        condition->Update();
}

void CConditionManager::Register(CCondition* condition)
{
    if (!condition || condition->mIndex >= 0)
        return;
    condition->mIndex = static_cast<int>(mConditions.size());
    mConditions.push_back(condition);
}

void CConditionManager::Unregister(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mConditions.size())
        return;
    mConditions[static_cast<size_t>(index)]->mIndex = -1;
    // The last entry fills the gap: removing index 1 of 4 moves entry 3 to slot 1 and renumbers
    // it, so the order of the list is not kept.
    if (static_cast<size_t>(index) + 1 != mConditions.size())
    {
        mConditions[static_cast<size_t>(index)] = mConditions.back();
        mConditions[static_cast<size_t>(index)]->mIndex = index;
    }
    mConditions.pop_back();
}

void CConditionManager::ResetAll()
{
    for (CCondition* condition : mConditions)
    {
        condition->mLatch = false;
        condition->mState = false;
    }
}
