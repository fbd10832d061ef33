/*
 * Leads a block to its target in one of three ways: straight when near, along a precomputed path
 * field when farther off, or by idle movement when no field gives a step. There is one field for
 * each of two players and two clearances, all built in the constructor and shared by every chaser.
 * Link supplies the schemes for the near and the idle case.
 */
#include "Logic/AI/CQuickChaserScheme.h"

#include "CRand.h"
#include "Logic/AI/CAIOrders.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CBoidFlock.h"
#include "Logic/CActor.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Utils/MathsFunc.h"
#include "Utils/Random.h"

namespace
{
// Nearer than this the chaser walks straight at its target.
constexpr float kStraightChaseDistance = 3.0f;
// Monsters of this radius or more take the wide field.
constexpr float kBigRadius = 0.5f;
constexpr float kFieldRange = 10.0f;
constexpr float kSmallClearance = 0.99f;
constexpr float kBigClearance = 1.99f;
} // namespace

CQuickChaserScheme::CQuickChaserScheme()
{
    // The entries must stand in the order of the indexes that GetField uses.
    const struct
    {
        const wchar_t* name;
        float clearance;
    } fields[fieldCount] = {
        {L"player0", kSmallClearance},
        {L"player0", kBigClearance},
        {L"player1", kSmallClearance},
        {L"player1", kBigClearance},
    };
    CRand::GetSingleton();
    for (int i = 0; i < fieldCount; ++i)
    {
        auto field = std::make_unique<CShortestPaths>();
        field->mName = fields[i].name;
        field->mRange = kFieldRange;
        field->mClearance = fields[i].clearance;
        // Each timer starts at a random part of its interval, so that the fields do not fall due
        // together. A draw of half the maximum starts it at half the interval.
        field->mTimer =
            field->mInterval * static_cast<float>(EngineRand()) / static_cast<float>(ENGINE_RAND_MAX);
        field->Rebuild();
        mFields[static_cast<size_t>(i)] = std::move(field);
    }
}

CShortestPaths* CQuickChaserScheme::GetField(const CActor* target, bool big) const
{
    if (!target)
        return nullptr;
    const CPlayerManager* players = CPlayerManager::GetSingleton();
    if (target == players->GetPlayer(0))
        return mFields[big ? fPlayer0Big : fPlayer0Small].get();
    if (target == players->GetPlayer(1))
        return mFields[big ? fPlayer1Big : fPlayer1Small].get();
    // A target that is neither of the two players has no field, which sends Update to the
    // fallback.
    return nullptr;
}

void CQuickChaserScheme::Update(CAIOrders* orders, float secondsElapsed)
{
    HV_ASSERT_ORDERS(orders);
    const CActor* target = orders->mTarget.Get();
    if (target && VectorLength(target->mPosition - orders->GetPosition()) < kStraightChaseDistance)
    {
        if (mNear)
            mNear->Update(orders, secondsElapsed);
        // Returns even without a near scheme: so close to the target, neither the field nor idling
        // is tried.
        return;
    }
    const CActor* actor = orders->GetActor();
    // A radius of exactly 0.5 counts as big. A flock's block has no actor and takes the small
    // field.
    const bool big = actor && actor->mRadius >= kBigRadius;
    sf::Vector2f point;
    if (const CShortestPaths* field = GetField(target, big); field && field->GetStep(*orders, point))
    {
        // An actor walks onto the point; a flock is there when its spread
        // covers it.
        const float reachExtra = actor ? -actor->mRadius : (orders->mFlock ? orders->mFlock->mSpread : 0.0f);
        // For a radius of 0.4 the extra is -0.4, and CarryOutOrder adds the two up to a reach of
        // 0.
        orders->MoveTo(reachExtra, point);
        return;
    }
    // Reached without a target, without a field for it, or when the field has no step from here.
    if (mFallback)
        mFallback->Update(orders, secondsElapsed);
}

void CQuickChaserScheme::Link(CAISchemeManager* manager)
{
    mNear = manager->GetScheme(L"stupidchaser");
    mFallback = manager->GetScheme(L"idle-movement");
}
