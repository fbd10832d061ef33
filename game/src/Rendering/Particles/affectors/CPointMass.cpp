#include "Rendering/Particles/affectors/CPointMass.h"

#include "Logic/CPhysical.h"
#include "Rendering/Particles/Particle.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"

#include <algorithm>

namespace part
{
namespace affector
{
void CPointMass::AddPhysical(CPhysical* physical)
{
    if (physical)
        mPhysicals.emplace_back(physical);
}

void CPointMass::Apply(Particle& p, float dt)
{
    for (auto it = mPhysicals.begin(); it != mPhysicals.end();)
    {
        // A dead physical pulls no more, even before the registry deletes it.
        const CPhysical* physical = it->Get();
        if (!physical || physical->IsDead())
        {
            it = mPhysicals.erase(it);
            continue;
        }
        ++it;
        mLastOffset = physical->mPosition - sf::Vector2f(p.x / kTileSize, p.y / kTileSize);
        const float s = mLastOffset.x * mLastOffset.x + mLastOffset.y * mLastOffset.y;
        if (s > mFieldMaxSquared)
            continue;
        // A particle right on the physical with no minimum distance would
        // divide 0 by 0.
        const float distanceSquared = std::max(s, mFieldMinSquared);
        if (!(distanceSquared > 0.0f))
            continue;
        const sf::Vector2f pull = NormalizeVector(mLastOffset) * (mMass * dt / distanceSquared);
        p.vx += pull.x;
        p.vy += pull.y;
    }
}
} // namespace affector
} // namespace part
