/*
 * Moves a bullet frame by frame and runs its effects until it hits something or runs out. Update
 * flies first, then checks the limits, and last changes spin, heading and speed, so steering and
 * acceleration show in the next frame's movement. Hits and fading both end in Explode, which
 * mExploded limits to one run. Effects can remove the bullet while its own methods are running,
 * which the local safe pointers detect.
 */
#include "Logic/CBullet.h"

#include "Logic/Abilities/CTargetChooser.h"
#include "Logic/CActor.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Utils/MathsFunc.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kDegrees = 3.1415927f / 180.0f;
}

CBullet::CBullet(const std::wstring& name) : CPhysical(name), mAppliedEffects(this) {}

CBullet::~CBullet()
{
    if (mOwnSource)
    {
        mOwnSource->mValid = 0;
        mOwnSource->SetSecondaryChained(mCauseSource);
    }
    mTarget = nullptr;
}

RefCntPtr<CEffectSource> CBullet::SourceForEffect()
{
    // With a cause, each application gets a source of its own chained to it. Without one, a single
    // source is made on first use and shared by later applications.
    if (mCauseSource)
    {
        RefCntPtr<CEffectSource> source = CEffectSource::CEffectSourceFromBullet(this);
        source->SetSecondaryChained(mCauseSource);
        return source;
    }
    if (!mOwnSource)
        mOwnSource = CEffectSource::CEffectSourceFromBullet(this);
    return mOwnSource;
}

void CBullet::Fade()
{
    mDead = true;
    if (mExplodeOnFade)
        Explode();
}

void CBullet::Update(float secondsElapsed)
{
    // What its effects and its explosion run may remove the bullet.
    CSafePtrNode<CPhysical> alive(this);
    const sf::Vector2f from = mPosition;
    SetPosition(mPosition + mVelocity * secondsElapsed);
    mPrevPosition = from;
    mAppliedEffects.Update(secondsElapsed);
    if (!alive)
        return;
    // Both limits start at infinity, which subtraction leaves as it is, so a bullet given neither
    // does not run out.
    mLifetime -= secondsElapsed;
    if (mLifetime < 0.0f)
        Fade();
    mRange -= VectorLength(mPosition - from);
    if (mRange < 0.0f)
        Fade();
    if (!alive)
        return;

    if (mSpin != 0 || mSpinRemainder != 0.0f)
    {
        // Rotation is in whole degrees, so the rest is carried over. At 100 degrees per second and
        // 0.016 seconds, 1.6 turns it by 1 and keeps 0.6; the next frame has 2.2 and turns it by
        // 2.
        const float spin = static_cast<float>(mSpin) * secondsElapsed + mSpinRemainder;
        const float whole = std::trunc(spin);
        mSpinRemainder = spin - whole;
        int rotation = (mRotation + static_cast<int>(whole)) % 360;
        // The remainder keeps its sign in C++: -10 becomes 350.
        if (rotation < 0)
            rotation += 360;
        SetRotation(rotation);
    }

    if (mTrackingTime > 0.0f && mTargetChooser)
    {
        // A dead target is dropped and the chooser asked again. A choice that is no actor leaves
        // the bullet flying straight for this frame.
        if (!mTarget || mTarget->IsDead())
        {
            mTarget = nullptr;
            if (CActor* chosen =
                    dynamic_cast<CActor*>(mTargetChooser->ChooseAroundBullet(mParentContext, this)))
                mTarget = chosen;
        }
        if (mTarget)
            SteerTowards(*mTarget.Get(), secondsElapsed);
        mTrackingTime -= secondsElapsed;
    }

    if (mAcceleration != 0.0f)
    {
        const float length = VectorLength(mVelocity);
        // A bullet standing still has no direction to speed up in.
        if (length > 0.0f)
        {
            // Braking stops at zero instead of reversing the flight: speed 5 at -20 for 0.1
            // seconds gives 3.
            const float speed = std::max(0.0f, length + mAcceleration * secondsElapsed);
            mVelocity = mVelocity * (speed / length);
        }
    }
}

void CBullet::SteerTowards(const CPhysical& target, float secondsElapsed)
{
    const float speed = VectorLength(mVelocity);
    const int current = DirectionToAngle(mVelocity);
    const int wanted = DirectionToAngle(target.mPosition - mPosition);
    if (std::abs(current - wanted) < 1)
        return;
    const float step = mTurningSpeed * secondsElapsed;
    // The way round in each direction. From 350 to 10, a is 20 and b is 340, so it turns up by at
    // most 20; a step of 30 ends at 370, which wraps to 10.
    float a = static_cast<float>(wanted - current);
    float b = static_cast<float>(current - wanted);
    while (a < 0.0f)
        a += 360.0f;
    while (b < 0.0f)
        b += 360.0f;
    // An exact tie turns the negative way.
    const float turn = a < b ? std::min(step, a) : -std::min(step, b);
    float heading = static_cast<float>(current) + turn;
    if (heading < 0.0f)
        heading += 360.0f;
    else if (heading > 360.0f)
        heading -= 360.0f;
    // Heading 0 points to negative y and 90 to negative x. Only the direction changes, the speed
    // is kept.
    mVelocity = sf::Vector2f(-std::sin(heading * kDegrees), -std::cos(heading * kDegrees)) * speed;
    // A spinning bullet's rotation belongs to the spin, so the heading is not shown.
    if (mSpin == 0)
        SetRotation(static_cast<int>(heading));
}

void CBullet::OnHit(CPhysical* other)
{
    if (mDead)
        return;
    if (other && !(other->mCategory & mHitFilter))
        return;
    CSafePtrNode<CPhysical> alive(this);
    if (mHitEffect && other)
        mHitEffect->ApplyToPhysical(other, SourceForEffect(), mParentContext);
    if (!alive)
        return;
    Explode();
    if (alive)
        mDead = true;
}

void CBullet::Explode()
{
    if (mExploded)
        return;
    // Set before the effect runs, so that an effect leading back here cannot explode the bullet
    // again.
    mExploded = true;
    if (mExplosionEffect)
        mExplosionEffect->ApplyAtPoint(mPosition, SourceForEffect(), mParentContext);
}
