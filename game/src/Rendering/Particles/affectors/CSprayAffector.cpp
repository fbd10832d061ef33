#include "Rendering/Particles/affectors/CSprayAffector.h"

#include "Rendering/Particles/Particle.h"
#include "Rendering/Particles/ParticleRandom.h"

#include <cmath>

namespace part
{
namespace affector
{
namespace
{
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
}

void CSprayAffector::Apply(Particle& p, float dt)
{
    // Both the random direction and the particle's rotation are degrees: as
    // radians the rotation would point the spray anywhere but its way.
    float radians;
    float speedX;
    float speedY;
    if (mRandom)
    {
        radians = RandomIn(0.0f, 360.0f) * kRadiansPerDegree;
        speedX = RandomIn(mXMin, mXMax);
        speedY = RandomIn(mYMin, mYMax);
    }
    else
    {
        speedX = RandomIn(mXMin, mXMax);
        speedY = RandomIn(mYMin, mYMax);
        radians = p.rotation * kRadiansPerDegree;
    }
    p.vx = dt * std::sin(radians) * speedX * 1000.0f;
    p.vy = dt * std::cos(radians) * speedY * 1000.0f;
}
} // namespace affector
} // namespace part
