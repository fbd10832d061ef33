#ifndef CBLEEDER_H
#define CBLEEDER_H

#include "Logic/Effects/CEffectSource.h"
#include "Utils/Memory/RefCntPtr.h"

class CActor;

// Gathers the damage an actor takes and shows it as blood and numbers.
class CBleeder
{
public:
    explicit CBleeder(CActor* owner) : mOwner(owner) {}
    CBleeder(const CBleeder&) = delete;
    CBleeder& operator=(const CBleeder&) = delete;

    void OnDamage(float amount, const RefCntPtr<CEffectSource>& source);

    // Damage received since the last showing.
    float mAccumulated = 0.0f;

private:
    CActor* mOwner;
};

#endif
