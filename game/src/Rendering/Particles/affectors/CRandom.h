#ifndef CRANDOM_H
#define CRANDOM_H

#include "Rendering/Particles/affectors/IAffector.h"

namespace part
{
namespace affector
{
// Like the incremental affector, with a fresh random rate for every term of
// every particle in every step.
class CRandom : public IAffector
{
public:
    void Apply(Particle& particle, float secondsElapsed) override;
    std::string GetName() const override { return "Random"; }

    float mLifeMin = 0.001f;
    float mLifeMax = 0.001f;
    float mRotationMin = 0.0f;
    float mRotationMax = 0.0f;
    float mSizeMin = 0.0f;
    float mSizeMax = 0.0f;
    float mVelocityXMin = 0.0f;
    float mVelocityYMin = 0.0f;
    float mVelocityXMax = 0.0f;
    float mVelocityYMax = 0.0f;
};
} // namespace affector
} // namespace part

#endif
