/*
 * Records the current order of an AI for its controller to act on. Moves outrank turns, and
 * switching schemes issues a move to the current position.
 */
#include "Logic/AI/CAIOrders.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/AI/CBoidFlock.h"
#include "Logic/CActor.h"
#include "Utils/MathsFunc.h"

void CAIOrders::MoveTo(float reachExtra, float x, float y)
{
    mKind = okMove;
    mTargetPoint = sf::Vector2f(x, y);
    mReachExtra = reachExtra;
    mMoveTime = 0.0f;
    mNewOrder = true;
}

void CAIOrders::TurnTo(const sf::Vector2f& point)
{
    mTargetAngle = DirectionToAngle(point - GetPosition());
    if (mKind != okMove)
        mKind = okTurn;
}

sf::Vector2f CAIOrders::GetPosition() const
{
    // The actor is asked first because a controller's block may also have a flock set.
    if (const CActor* actor = GetActor())
        return actor->mPosition;
    if (mFlock)
        return mFlock->mCentre;
    return sf::Vector2f(0.0f, 0.0f);
}

void CAIOrders::SwitchSubScheme(CAIScheme* scheme)
{
    if (scheme != mSubScheme)
    {
        mKind = okNone;
        const CActor* actor = GetActor();
        // The target is the block's own position, so no walking is left over from the former
        // scheme.
        MoveTo(actor ? actor->mRadius : 0.0f, GetPosition());
    }
    mSubScheme = scheme;
    mSubSchemeTime = 0.0f;
}

CActor* CAIOrders::GetActor() const
{
    return mOwner ? mOwner->mActor : nullptr;
}
