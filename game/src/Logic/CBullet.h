#ifndef CBULLET_H
#define CBULLET_H

#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"

#include <cstdint>

class CEffectHandle;

// A flying missile of an ability. Its template gives it its size, radius and
// picture; how it flies is still to come. Effects may act on it over time;
// it hits what the collision sweep reports and explodes where it ends.
class CBullet : public CPhysical
{
public:
    explicit CBullet(const std::wstring& name);

    // Advances its effects, then moves.
    void Update(float secondsElapsed) override;
    CAppliedEffectContainer* GetAppliedEffects() override { return &mAppliedEffects; }

    // A touch of a physical outside the hit filter is ignored; otherwise the
    // hit effect runs on the physical, the bullet explodes and is dead. A
    // null physical (nothing touched) just explodes the bullet.
    void OnHit(CPhysical* other);
    // Runs the explosion effect at the bullet's position; the caller sets
    // the dead flag.
    void Explode();

    CAppliedEffectContainer mAppliedEffects;
    // Categories that the bullet hits.
    uint32_t mHitFilter = 0;
    // Set by whoever fires it, not owned; null for none.
    const CEffectHandle* mHitEffect = nullptr;
    const CEffectHandle* mExplosionEffect = nullptr;
};

#endif
