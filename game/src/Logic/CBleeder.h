#ifndef CBLEEDER_H
#define CBLEEDER_H

#include "Logic/Effects/CEffectSource.h"
#include "Utils/Memory/RefCntPtr.h"

class CPhysical;

// Shows that a physical took damage: blood on it and where it stood, the
// amount as a red number over it, and one of its "damaged" sounds when it is
// an actor that has some. Every actor owns one.
class CBleeder
{
public:
    explicit CBleeder(CPhysical* owner) : mOwner(owner) {}
    CBleeder(const CBleeder&) = delete;
    CBleeder& operator=(const CBleeder&) = delete;
    virtual ~CBleeder() = default;

    // The source is held for the call only.
    virtual void OnDamage(float amount, const RefCntPtr<CEffectSource>& source);

private:
    CPhysical* mOwner;
};

#endif
