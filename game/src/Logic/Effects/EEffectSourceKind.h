#ifndef EEFFECTSOURCEKIND_H
#define EEFFECTSOURCEKIND_H

#include <cstdint>

// What one half of an effect source stands for.
enum EEffectSourceKind : int32_t
{
    eskNone = 0,
    // Caused by another source (the half's next).
    eskChained = 1,
    eskBullet = 2,
    eskAbility = 3,
    // A detector, or the detector of an explosion.
    eskDetector = 4,
    eskAppliedEffect = 5,
    eskActor = 6,
    eskDelayingAbility = 7,
    eskCastingAbility = 8,
    eskGenericPhysical = 9
};

#endif
