/*
 * Adds constant per-second rates to a particle's position, life, rotation and scale.
 */
#include "Rendering/Particles/affectors/CIncremental.h"

#include "Rendering/Particles/Particle.h"

#include <algorithm>

namespace part
{
namespace affector
{
void CIncremental::Apply(Particle& p, float dt)
{
    p.x += (mForce.x + mGravity.x + mVelocity.x) * dt;
    p.y += (mForce.y + mVelocity.y + mGravity.y) * dt;
    // Caps life at 1 even when mLife is 0.
    p.life = std::clamp(p.life - mLife * dt, -1.0f, 1.0f);
    p.rotation += mRotation * dt;
    p.scale += mSize * dt;
}
} // namespace affector
} // namespace part
