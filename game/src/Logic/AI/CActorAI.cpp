/*
 * Carries one monster through its frame. The controller's own update comes first, then the scheme,
 * which leaves its decision in mOrders, then that order is walked or turned, and last a ready
 * ability is tried for each player slot. The scheme is only pointed at and may serve many
 * monsters, so it works on the block it is handed. TurnTowardsTarget leaves in mAngleToTarget the
 * angle that sets the walking speed, so it has to run before the move.
 */
#include "Logic/AI/CActorAI.h"

#include "CRand.h"
#include "Logic/AI/CAIAbilityHint.h"
#include "Logic/AI/CAIScheme.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CActor.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Utils/MathsFunc.h"
#include "Utils/Random.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kAIFullTurn = 360.0f;
constexpr float kAIDegreesToRadians = 3.14159265f / 180.0f;
// A turn order ends when the facing is this close to its angle.
constexpr float kTurnDone = 0.0001f;

// The angle brought into [0, 360).
float WrapDegrees(float degrees)
{
    // fmod keeps the sign of its first argument: -30 stays -30 and becomes 330 below.
    float wrapped = std::fmod(degrees, kAIFullTurn);
    if (wrapped < 0.0f)
        wrapped += kAIFullTurn;
    return wrapped;
}
} // namespace

CActorAI::CActorAI(CActor* actor) : CActorController(actor)
{
    // Schemes are handed only the block and reach the monster's sight and home through this
    // pointer.
    mOrders.mOwner = this;
}

void CActorAI::SetScheme(CActorAI* ai, CAIScheme* scheme, float parameter)
{
    if (!ai)
        return;
    // The old scheme lets go before the new one takes hold, so giving a monster the boid chaser
    // twice leaves one entry in the flock, not two.
    if (ai->mScheme)
        ai->mScheme->Detach(CSafePtrNode<CActorAI>(ai));
    ai->mScheme = scheme;
    ai->mSchemeParameter = parameter;
    if (scheme)
        scheme->Attach(CSafePtrNode<CActorAI>(ai));
}

void CActorAI::Update(float secondsElapsed)
{
    if (!mHomeKnown)
    {
        mHome = mActor->mPosition;
        mHomeKnown = true;
    }
    CActorController::Update(secondsElapsed);
    // Runs on while the actor is not free, unlike mMoveTime, which grows only while a move is
    // carried out.
    mOrders.mSubSchemeTime += secondsElapsed;
    if (mActor->mMotionState != CActor::msFree)
        return;
    if (mScheme)
        mScheme->Update(&mOrders, secondsElapsed);
    // A held actor's scheme has still run by now, so its order block stays up to date.
    if (mHold)
        return;
    CarryOutOrder(secondsElapsed);
    UseAbilities();
}

bool CActorAI::IsAtPost() const
{
    if (!mHomeKnown || !mActor)
        return true;
    const sf::Vector2f away = mActor->mPosition - mHome;
    return away.x * away.x + away.y * away.y <= mActor->mRadius * mActor->mRadius;
}

void CActorAI::OnDamaged(float /*damage*/, RefCntPtr<CEffectSource> /*source*/)
{
    mStruck = true;
}

void CActorAI::CarryOutOrder(float secondsElapsed)
{
    const float speed = mActor->mStats.mCurrent.Get(aSpeed);
    switch (mOrders.mKind)
    {
    case CAIOrders::okMove:
    {
        mOrders.mMoveTime += secondsElapsed;
        const sf::Vector2f d = mOrders.mTargetPoint - mActor->mPosition;
        const float dist = VectorLength(d);
        const float reach = mActor->mRadius + mOrders.mReachExtra;
        // Standing on the point gives no direction: the angle a scheme
        // asked for stays.
        if (dist > 0.0f)
            mOrders.mTargetAngle = DirectionToAngle(NormalizeVector(d));
        TurnTowardsTarget(secondsElapsed);
        const float step = speed * secondsElapsed;
        // The step would bring the actor within reach, so it is set down exactly at reach instead
        // of overshooting. With dist 1.0, reach 0.5 and step 0.6 it lands 0.5 short of the point.
        // If it is already nearer than reach, it stays where it is.
        if (step + reach > dist)
        {
            mOrders.mKind = CAIOrders::okNone;
            mActor->mVelocity = sf::Vector2f(0.0f, 0.0f);
            if (reach <= dist)
                mActor->SetPosition(mOrders.mTargetPoint - NormalizeVector(d) * reach);
        }
        else
        {
            mForward = 1;
            // Full speed facing the point, 60 % facing away.
            const float factor = 0.6f + 0.2f * (std::cos(mAngleToTarget * kAIDegreesToRadians) + 1.0f);
            // At 90 degrees off, the cosine is 0 and the factor 0.6 + 0.2 = 0.8. The angle is the
            // one measured before this frame's turn.
            Move(speed * factor);
        }
        break;
    }
    case CAIOrders::okTurn:
    {
        TurnTowardsTarget(secondsElapsed);
        const float rotation = static_cast<float>(mActor->mRotation);
        const float target = static_cast<float>(mOrders.mTargetAngle);
        const float difference = std::min(WrapDegrees(target - rotation), WrapDegrees(rotation - target));
        if (difference <= kTurnDone)
            mOrders.mKind = CAIOrders::okNone;
        break;
    }
    default:
        Move(speed);
        break;
    }
}

void CActorAI::TurnTowardsTarget(float secondsElapsed)
{
    const float rotation = static_cast<float>(mActor->mRotation);
    // 360 and 0 are one facing: the way round is measured both ways and the
    // shorter one taken, a half turn going the negative way.
    const float a = WrapDegrees(static_cast<float>(mOrders.mTargetAngle) - rotation);
    const float b = WrapDegrees(rotation - static_cast<float>(mOrders.mTargetAngle));
    mAngleToTarget = std::min(a, b);
    // Under one degree counts as facing the target, which gives a walking actor its full speed.
    if (mAngleToTarget < 1.0f)
    {
        mAngleToTarget = 0.0f;
        return;
    }
    const float step = mActor->mStats.mCurrent.Get(aTurnSpeed) * secondsElapsed;
    // From 350 to 10 degrees a is 20 and b is 340, so the turn is positive. The minimum keeps a
    // long frame from turning past the angle.
    if (b > a)
        Turn(std::min(step, a));
    else
        Turn(-std::min(step, b));
}

void CActorAI::UseAbilities()
{
    CAbilityPerformer& performer = mActor->mAbilityPerformer;
    const CPlayerManager* players = CPlayerManager::GetSingleton();
    for (int slot = 0; slot < CPlayerManager::kMaxPlayers; ++slot)
    {
        CPlayer* player = players->GetPlayer(slot);
        if (!player)
            continue;
        // Asked again for each player, as an ability used for an earlier slot may no longer be
        // ready.
        mReadyAbilities.clear();
        performer.GetReadyAbilities(mReadyAbilities);
        if (mReadyAbilities.empty())
            continue;
        CRand::GetSingleton();
        const int index = mReadyAbilities[static_cast<size_t>(EngineRand()) % mReadyAbilities.size()];
        if (!performer.mAbilities || index < 0 || static_cast<size_t>(index) >= performer.mAbilities->size())
            continue;
        CAbility* ability = (*performer.mAbilities)[static_cast<size_t>(index)].ability.Get();
        if (!ability)
            continue;
        const bool ok = ability->mAIHint
                            ? ability->mAIHint->Check(player, mActor)
                            : CAbility::IsTargetInReach(player, ability, mActor, performer.GetContext(index));
        // A failed check ends this player's try; no second ability is drawn until the next frame.
        if (!ok)
            continue;
        performer.UseAbility(index, 0.0f);
        mActor->PlaySound("attack");
    }
}
