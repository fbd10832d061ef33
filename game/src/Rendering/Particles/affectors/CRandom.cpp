/*
 * Adds random rates times the step time straight to a particle's position, life, rotation and
 * scale; its velocity is left alone.
 */
#include "Rendering/Particles/affectors/CRandom.h"

#include "Rendering/Particles/Particle.h"
#include "Rendering/Particles/ParticleRandom.h"

#include <algorithm>

namespace part
{
namespace affector
{
void CRandom::Apply(Particle& p, float dt)
{
    p.x += RandomIn(mVelocityXMin, mVelocityXMax) * dt;
    p.y += RandomIn(mVelocityYMin, mVelocityYMax) * dt;
    // The drawn rate is a drain, so a negative one raises the life.
    p.life = std::clamp(p.life - RandomIn(mLifeMin, mLifeMax) * dt, -1.0f, 1.0f);
    p.rotation += RandomIn(mRotationMin, mRotationMax) * dt;
    p.scale += RandomIn(mSizeMin, mSizeMax) * dt;
}
} // namespace affector
} // namespace part
