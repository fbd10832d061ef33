/*
 * Destroys an obstacle in two stages: Kill marks it and starts the death animation, then Update
 * adds up time until the animation's length is exceeded and sets mDead.
 */
#include "Logic/CObstacle.h"

#include "Rendering/CDisplayable.h"
#include "Rendering/animations/AnimationState.h"

CObstacle::CObstacle(const std::wstring& name) : CPhysical(name), mStats(this)
{
    SetLayer(kLayer);
}

void CObstacle::Kill()
{
    mDestroyed = true;
    mKilled = true;
    if (!mDeathAnimation)
    {
        // Update returns early without a death animation, so mDead must be set here.
        mDead = true;
        return;
    }
    SetAnimation(mDeathAnimation);
    if (mDisplayable)
        if (AnimationState* state = mDisplayable->GetAnimationState())
            state->looping = false;
}

void CObstacle::Update(float secondsElapsed)
{
    if (!mDestroyed || !mDeathAnimation)
        return;
    mDeathTime += secondsElapsed;
    if (mDeathAnimation->GetLength() < mDeathTime)
        mDead = true;
}
