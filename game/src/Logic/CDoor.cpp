/*
 * Each update derives the state from the condition and compares it with the state last shown; a
 * difference swaps the animation, and a change to Open also runs the opening effect.
 */
#include "Logic/CDoor.h"

#include "Logic/Effects/CEffectHandle.h"
#include "Logic/conditions/CCondition.h"

CDoor::CDoor(const std::wstring& name) : CPhysical(name)
{
    SetLayer(kLayer);
}

void CDoor::ShowStateAnimation()
{
    const SAnimation* animation = mAnimations[static_cast<size_t>(mState)];
    if (animation)
        SetAnimation(animation);
}

void CDoor::Settle()
{
    if (mConditionDriven && mCondition)
        mState = mCondition->Check() ? Open : Closed;
    // With both states equal, the next Update runs no opening effect unless the condition has
    // changed since.
    mShownState = mState;
    ShowStateAnimation();
}

void CDoor::Update(float secondsElapsed)
{
    MoveBy(secondsElapsed);
    if (mConditionDriven && mCondition)
        mState = mCondition->Check() ? Open : Closed;
    if (mState != mShownState)
    {
        if (mState == Open && mOnOpen)
            mOnOpen->ApplyAtPoint(mPosition);
        mShownState = mState;
        ShowStateAnimation();
    }
    if (mRefreshAnimation)
    {
        ShowStateAnimation();
        mRefreshAnimation = false;
    }
}
