#include "Rendering/Particles/CParticlePool.h"

#include "Rendering/Particles/Particle.h"

#include <algorithm>
#include <cstdio>

namespace part
{
CParticlePool::CParticlePool()
{
    std::fprintf(stderr, "CParticlePool::CParticlePool()\n");
}

CParticlePool::~CParticlePool()
{
    std::fprintf(stderr, "CParticlePool::~CParticlePool()\n");
}

Particle* CParticlePool::Allocate(int32_t n)
{
    HV_ASSERT(n > 0);
    Particle* particles = new Particle[static_cast<size_t>(n)];
    mInUse += static_cast<uint32_t>(n);
    mLargestInUse = std::max(mLargestInUse, mInUse);
    ++mAllocations;
    return particles;
}

void CParticlePool::Release(Particle* particles, int32_t n)
{
    HV_ASSERT_AT(particles != nullptr, "r != 0", __FILE__, __LINE__);
    delete[] particles;
    ++mReleases;
    mInUse -= static_cast<uint32_t>(n);
}
} // namespace part
