#ifndef CBULLET_H
#define CBULLET_H

#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Utils/Memory/CSafePtrable.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cstdint>
#include <limits>

class CActor;
class CEffectHandle;
class CTargetChooser;

// A flying missile of an ability. It flies by its velocity, may spin,
// accelerate and home on a target its chooser picks, carries effects of its
// own, applies its hit effect to what it hits and its explosion where it
// ends. Whatever it applies is attributed to a bullet source chained to what
// fired it.
class CBullet : public CPhysical
{
public:
    explicit CBullet(const std::wstring& name);
    // Leaves its own source to effects still running, marked invalid and
    // chained to the cause.
    ~CBullet() override;

    // Flies, runs its effects, runs out by lifetime and range, spins, homes
    // and accelerates.
    void Update(float secondsElapsed) override;
    CAppliedEffectContainer* GetAppliedEffects() override { return &mAppliedEffects; }

    // A touch of a physical outside the hit filter is ignored; otherwise the
    // hit effect runs on the physical, the bullet explodes and is dead. A
    // null physical (nothing touched) just explodes the bullet. A dead bullet
    // hits nothing more.
    void OnHit(CPhysical* other);
    // Runs the explosion effect at the bullet's position, once in the
    // bullet's life; the caller sets the dead flag.
    void Explode();
    // Turns the velocity towards the target by at most the turning speed.
    void SteerTowards(const CPhysical& target, float secondsElapsed);

    // The cause it was fired by; the caller keeps the reference.
    void SetCauseSource(const RefCntPtr<CEffectSource>& cause) { mCauseSource = cause; }

    CAppliedEffectContainer mAppliedEffects;
    // Seconds and tiles left before it ends.
    float mLifetime = std::numeric_limits<float>::infinity();
    float mRange = std::numeric_limits<float>::infinity();
    RefCntPtr<CEffectSource> mCauseSource;
    RefCntPtr<CEffectSource> mOwnSource;
    // Degrees per second its sprite turns.
    int32_t mSpin = 0;
    RefCntPtr<CExecutionContext> mParentContext;
    // Tiles per second per second.
    float mAcceleration = 0.0f;
    bool mExplodeOnFade = false;
    // Categories that the bullet hits.
    uint32_t mHitFilter = 0;
    // Seconds left of homing.
    float mTrackingTime = -1.0f;
    // Degrees per second of homing.
    float mTurningSpeed = 0.0f;
    CSafePtrNode<CActor> mTarget;
    // Not owned; null for none.
    CTargetChooser* mTargetChooser = nullptr;
    // The fraction of a degree of spin carried to the next frame.
    float mSpinRemainder = 0.0f;
    // Set by whoever fires it, not owned; null for none.
    const CEffectHandle* mHitEffect = nullptr;
    const CEffectHandle* mExplosionEffect = nullptr;

private:
    // The source of one application.
    RefCntPtr<CEffectSource> SourceForEffect();
    // Runs out: dead, and exploded when it explodes as it fades.
    void Fade();

    bool mExploded = false;
};

#endif
