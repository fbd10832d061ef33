/*
 * Switches a block between chasing and idling, according to whether the combat scheme finds a
 * target. The sub-scheme and its time are kept in the block, so one scheme object serves many
 * monsters and the flock.
 */
#include "Logic/AI/CMeleeChaserScheme.h"

#include "Logic/AI/CAIOrders.h"
#include "Logic/AI/CAISchemeManager.h"

namespace
{
// Seconds of idle movement after losing the target before looking again.
constexpr float kMeleeIdleTime = 1.0f;
} // namespace

void CMeleeChaserScheme::Update(CAIOrders* orders, float secondsElapsed)
{
    HV_ASSERT_ORDERS(orders);
    // The second test keeps a block without a sub-scheme from matching a null mIdle.
    if (orders->mSubScheme == mIdle && mIdle)
    {
        // No target is looked for during this time, so a player who comes near is noticed only
        // after it.
        if (orders->mSubSchemeTime <= kMeleeIdleTime)
        {
            mIdle->Update(orders, secondsElapsed);
            return;
        }
        orders->SwitchSubScheme(nullptr);
    }
    // Runs at each step of a chase too, so the target changes when another player gets nearer.
    if (mCombat)
        mCombat->Update(orders, secondsElapsed);
    CAIScheme* next = orders->mTarget ? mChase : mIdle;
    orders->SwitchSubScheme(next);
    if (next)
        next->Update(orders, secondsElapsed);
}

void CMeleeChaserScheme::Attach(CSafePtrNode<CActorAI> ai)
{
    for (CAIScheme* scheme : {mCombat, mIdle, mChase})
        if (scheme)
            scheme->Attach(ai);
}

void CMeleeChaserScheme::Detach(CSafePtrNode<CActorAI> ai)
{
    for (CAIScheme* scheme : {mCombat, mIdle, mChase})
        if (scheme)
            scheme->Detach(ai);
}

void CMeleeChaserScheme::Link(CAISchemeManager* manager)
{
    mCombat = manager->GetScheme(L"generic-combat");
    mIdle = manager->GetScheme(L"idle-movement");
    mChase = manager->GetScheme(L"quickchaser");
}
