/*
 * Allocates particle arrays from the heap and keeps running totals of them: the particles now out,
 * the peak of that number, and the calls each way.
 */
#include "Rendering/Particles/CParticlePool.h"

#include "Rendering/Particles/Particle.h"
#include "Utils/Diagnostics.h"

#include <algorithm>

namespace part
{
CParticlePool::CParticlePool()
{
    Diagnostics::Line("CParticlePool::CParticlePool()");
}

CParticlePool::~CParticlePool()
{
    Diagnostics::Line("CParticlePool::~CParticlePool()");
}

std::unique_ptr<Particle[]> CParticlePool::Allocate(int32_t n)
{
    HV_ASSERT(n > 0);
    auto particles = std::make_unique<Particle[]>(static_cast<size_t>(n));
    mInUse += static_cast<uint32_t>(n);
    mLargestInUse = std::max(mLargestInUse, mInUse);
    ++mAllocations;
    return particles;
}

void CParticlePool::Release(std::unique_ptr<Particle[]> particles, int32_t n)
{
    HV_ASSERT_AT(particles != nullptr, "r != 0", __FILE__, __LINE__);
    particles.reset();
    ++mReleases;
    // The array does not carry its size, so n must equal the count passed to Allocate or the total
    // drifts.
    mInUse -= static_cast<uint32_t>(n);
}
} // namespace part
