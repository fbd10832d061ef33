#include "Logic/CActorController.h"

#include "Logic/CActor.h"
#include "Utils/MathsFunc.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265f;
// Smaller steps turn the actor without counting as turning.
constexpr float kTurningStep = 0.001f;
constexpr float kFullTurn = 360.0f;
} // namespace

void CActorController::Update(float /*secondsElapsed*/)
{
    if (mActor->mMotionState != CActor::msFree)
        mActor->mVelocity = sf::Vector2f(0.0f, 0.0f);
    mActor->mMoveKind = CActor::mkStanding;
    mStrafe = 0;
    mForward = 0;
}

void CActorController::OnDamaged(float /*damage*/, RefCntPtr<CEffectSource> /*source*/) {}

void CActorController::Move(float speed)
{
    if (mActor->mMotionState != CActor::msFree)
        return;
    const float a = static_cast<float>(mActor->mRotation) * kPi / 180.0f;
    const sf::Vector2f v = static_cast<float>(mStrafe) * sf::Vector2f(std::cos(a), -std::sin(a)) +
                           static_cast<float>(mForward) * sf::Vector2f(-std::sin(a), -std::cos(a));
    if (mStrafe != 0)
        mActor->mMoveKind = CActor::mkStrafing;
    if (mForward != 0)
        mActor->mMoveKind = CActor::mkWalking;
    if (mStrafe != 0 || mForward != 0)
        mActor->mVelocity = NormalizeVector(v) * speed;
}

void CActorController::Turn(float step)
{
    if (mActor->mMotionState != CActor::msFree || !std::isfinite(step))
        return;
    // Wrapped in one go, as the repeated subtraction would: a whole number
    // of turns above 360 stays 360, and 0 to 360 is kept as it is.
    float angle = mAngle + step;
    if (angle > kFullTurn)
    {
        angle = std::fmod(angle, kFullTurn);
        if (angle == 0.0f)
            angle = kFullTurn;
    }
    else if (angle < 0.0f)
    {
        angle = std::fmod(angle, kFullTurn);
        if (angle < 0.0f)
            angle += kFullTurn;
    }
    mAngle = angle;
    mActor->SetRotation(static_cast<int>(mAngle));
    if (std::fabs(step) >= kTurningStep)
        mActor->mMoveKind = CActor::mkTurning;
}
