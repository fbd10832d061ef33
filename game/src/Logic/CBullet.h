#ifndef CBULLET_H
#define CBULLET_H

#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"

// A flying missile of an ability. Its template gives it its size, radius and
// picture; how it flies and hits is still to come. Effects may act on it
// over time.
class CBullet : public CPhysical
{
public:
    explicit CBullet(const std::wstring& name);

    // Advances its effects, then moves.
    void Update(float secondsElapsed) override;
    CAppliedEffectContainer* GetAppliedEffects() override { return &mAppliedEffects; }

    CAppliedEffectContainer mAppliedEffects;
};

#endif
