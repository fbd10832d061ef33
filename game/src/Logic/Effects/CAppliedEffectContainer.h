#ifndef CAPPLIEDEFFECTCONTAINER_H
#define CAPPLIEDEFFECTCONTAINER_H

#include "Utils/Memory/RefCntPtr.h"

class CAppliedEffect;
class CEffectSource;
class CPhysical;

// The effects that act on one physical over time (actors, bullets, hooks),
// advanced by the physical's own update. Effects that last do not exist yet,
// so the container holds none; its place in the physicals is final.
class CAppliedEffectContainer
{
public:
    // The attached physical must exist.
    explicit CAppliedEffectContainer(CPhysical* attached);
    CAppliedEffectContainer(const CAppliedEffectContainer&) = delete;
    CAppliedEffectContainer& operator=(const CAppliedEffectContainer&) = delete;

    void Update(float secondsElapsed);
    // Adds damage dealt under an applied effect to that effect's entry; false
    // when the effect is not attached here.
    bool AccumulateDamage(const CAppliedEffect* effect, float amount);
    // Ends every effect applied under that very source.
    void RemoveBySource(const RefCntPtr<CEffectSource>& source);

    CPhysical* GetAttached() const { return mAttached; }

private:
    CPhysical* mAttached;
};

#endif
