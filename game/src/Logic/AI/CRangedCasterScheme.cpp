/*
 * Runs a caster by handing its orders block to one sub-scheme at a time, chosen by the distance to
 * the target. The combat scheme runs before that choice, and the target is read only after it.
 * Idle movement serves both for having no target in range and for the pause between spells of
 * facing. Link has to fetch the four schemes before Update can do more than pass over null ones.
 */
#include "Logic/AI/CRangedCasterScheme.h"

#include "Logic/AI/CAIOrders.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/CActor.h"
#include "Utils/MathsFunc.h"

namespace
{
constexpr float kCasterPauseTime = 1.0f;
// A target farther than this is no target.
constexpr float kSightRange = 7.0f;
// Nearer than this the caster stops and faces its target.
constexpr float kKeepDistance = 3.0f;
constexpr float kFacingTime = 7.0f;
} // namespace

void CRangedCasterScheme::Update(CAIOrders* orders, float secondsElapsed)
{
    HV_ASSERT_ORDERS(orders);
    if (orders->mSubScheme == mIdle && mIdle)
    {
        // The early return also leaves out the combat scheme, so nothing below, target and
        // distance included, is looked at during the pause.
        if (orders->mSubSchemeTime <= kCasterPauseTime)
        {
            mIdle->Update(orders, secondsElapsed);
            return;
        }
        orders->SwitchSubScheme(nullptr);
        orders->mKind = CAIOrders::okNone;
    }
    if (mCombat)
        mCombat->Update(orders, secondsElapsed);
    const CActor* target = orders->mTarget.Get();
    const float distance = target ? VectorLength(target->mPosition - orders->GetPosition()) : 0.0f;
    if (!target || distance > kSightRange)
    {
        orders->SwitchSubScheme(mIdle);
        if (mIdle)
            mIdle->Update(orders, secondsElapsed);
        return;
    }
    // At exactly 3 tiles it still approaches; at 2.9 it faces. Switching only on a change keeps a
    // sub-scheme from being started anew on every update.
    if (distance >= kKeepDistance)
    {
        if (orders->mSubScheme != mApproach)
            orders->SwitchSubScheme(mApproach);
    }
    else if (orders->mSubScheme != mFace)
        orders->SwitchSubScheme(mFace);
    else if (orders->mSubSchemeTime > kFacingTime)
        orders->SwitchSubScheme(mIdle);
    if (orders->mSubScheme)
        orders->mSubScheme->Update(orders, secondsElapsed);
}

void CRangedCasterScheme::Link(CAISchemeManager* manager)
{
    mCombat = manager->GetScheme(L"generic-combat");
    mIdle = manager->GetScheme(L"idle-movement");
    mApproach = manager->GetScheme(L"quickchaser");
    mFace = manager->GetScheme(L"turning-only");
}
