#ifndef CSPRAYAFFECTOR_H
#define CSPRAYAFFECTOR_H

#include "Rendering/Particles/affectors/IAffector.h"

namespace part
{
namespace affector
{
// Replaces a particle's own velocity every step: in a random direction, or
// along the particle's rotation, with a random speed from the ranges.
class CSprayAffector : public IAffector
{
public:
    void Apply(Particle& particle, float secondsElapsed) override;
    std::string GetName() const override { return "Spray"; }

    float mXMin = 1.0f;
    float mXMax = 1.0f;
    float mYMin = 1.0f;
    float mYMax = 1.0f;
    bool mRandom = true;
};
} // namespace affector
} // namespace part

#endif
