/*
 * Fills the dead slots of a particle array that the caller owns. Each Emit first settles where to
 * emit, then lets GrowSlots raise the number of slots in use as time passes, and last gives new
 * values to each used slot whose life has run out. The caller must keep the returned count and
 * pass it back in the next call.
 */
#include "Rendering/Particles/CEmiter.h"

#include "Logic/CPhysical.h"
#include "Rendering/Particles/Particle.h"
#include "Rendering/Particles/ParticleRandom.h"
#include "Utils/Units.h"

#include <algorithm>
#include <cmath>

namespace part
{
namespace emiter
{
namespace
{
// A life of 1 or more is fully opaque, and below that alpha follows life: 0.5 gives 127.
sf::Uint8 AlphaOfLife(float life)
{
    return static_cast<sf::Uint8>(std::clamp(life * 255.0f, 0.0f, 255.0f));
}
} // namespace

void CEmiter::SetPosition(const sf::Vector2f& tiles)
{
    mPosition = tiles;
    mPhysical = nullptr;
    mPlacement = PlacementFixed;
}

void CEmiter::SetPhysical(CPhysical* physical)
{
    mPhysical = physical;
    mPlacement = physical ? PlacementPhysical : PlacementNone;
}

void CEmiter::Detach()
{
    mPhysical = nullptr;
    mPlacement = PlacementNone;
}

int32_t CEmiter::GrowSlots(int32_t used, int32_t count, float dt)
{
    // A step far longer than the interval adds only a few slots: each extra
    // slot costs four times the time of the one before.
    const float interval = mTemplate.interval;
    // Without this test an interval of 0 would keep the loop below running for good, since nothing
    // would be subtracted.
    if (!(interval > 0.0f) || !std::isfinite(interval))
        return used;
    mAccumulator += dt;
    float multiplier = 2.0f;
    // With an interval of 0.1 and 1.0 accumulated, the first slot costs 0.8 and leaves 0.2, the
    // second costs 3.2 and leaves -3.0, which is then reset to 0: two slots, not ten.
    while (mAccumulator > interval)
    {
        used = std::min(used + 1, count);
        multiplier *= 4.0f;
        mAccumulator -= interval * multiplier;
    }
    if (mAccumulator < 0.0f)
        mAccumulator = 0.0f;
    return used;
}

void CEmiter::GiveBirth(Particle& p, float distance) const
{
    const EmiterTemplate& t = mTemplate;
    if (t.circle)
    {
        // Radians, with the sine on x: angle 0 lies along +y.
        const float angle = RandomIn(t.angleMin, t.angleMax);
        p.x = (std::sin(angle) * distance + mPosition.x) * kTileSize;
        p.y = (std::cos(angle) * distance + mPosition.y) * kTileSize;
    }
    else
    {
        p.x = mPosition.x * kTileSize;
        p.y = mPosition.y * kTileSize;
    }
    p.scale = RandomIn(t.sizeMin, t.sizeMax);
    p.rotation = RandomIn(t.rotationMin, t.rotationMax);
    p.life = RandomIn(t.lifeMin, t.lifeMax);
    p.color.a = AlphaOfLife(p.life);
    p.color.r = static_cast<sf::Uint8>(RandomIntIn(t.colorMin.r, t.colorMax.r));
    p.color.g = static_cast<sf::Uint8>(RandomIntIn(t.colorMin.g, t.colorMax.g));
    p.color.b = static_cast<sf::Uint8>(RandomIntIn(t.colorMin.b, t.colorMax.b));
    p.image = RandomIntIn(t.textureStart, t.textureEnd);
    p.rotationSpeed = RandomIn(t.rotationSpeedMin, t.rotationSpeedMax);
    p.scaleSpeed = RandomIn(t.scaleSpeedMin, t.scaleSpeedMax);
    p.fade = RandomIn(t.fadeMin, t.fadeMax);
    p.vx = RandomIn(t.velocityXMin, t.velocityXMax);
    p.vy = RandomIn(t.velocityYMin, t.velocityYMax);
}

int32_t CEmiter::Emit(Particle* particles, int32_t used, int32_t count, float dt)
{
    if (mPlacement == PlacementNone)
        return used;
    if (mPlacement == PlacementPhysical)
    {
        const CPhysical* physical = mPhysical.Get();
        if (!physical)
        {
            // The physical was deleted; emission stops until a new placement is set.
            mPlacement = PlacementNone;
            return used;
        }
        mPosition = physical->mPosition;
    }
    if (used <= count)
        used = GrowSlots(used, count, dt);
    // Drawn once per call, so all particles born in the same step lie on one ring.
    const float distance = RandomIn(mTemplate.radiusMin, mTemplate.radiusMax);
    for (int32_t i = 0; i < used; ++i)
        if (particles[i].life <= 0.0f)
            GiveBirth(particles[i], distance);
    return used;
}
} // namespace emiter
} // namespace part
