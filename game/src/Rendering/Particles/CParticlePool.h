#ifndef CPARTICLEPOOL_H
#define CPARTICLEPOOL_H

#include "Utils/CSingleton.h"

#include <cstdint>
#include <memory>

namespace part
{
struct Particle;

// Hands out and takes back the particle arrays of the systems and counts
// them; the storage itself comes from the general heap.
class CParticlePool : public CSingleton<CParticlePool>
{
    friend class CSingleton<CParticlePool>;

public:
    // A new array of n particles in their initial state.
    std::unique_ptr<Particle[]> Allocate(int32_t n);
    // Takes back an array of n particles and frees it.
    void Release(std::unique_ptr<Particle[]> particles, int32_t n);

    uint32_t GetInUse() const { return mInUse; }
    uint32_t GetLargestInUse() const { return mLargestInUse; }
    uint32_t GetAllocations() const { return mAllocations; }
    uint32_t GetReleases() const { return mReleases; }

private:
    CParticlePool();
    ~CParticlePool() override;

    uint32_t mInUse = 0;
    uint32_t mLargestInUse = 0;
    uint32_t mAllocations = 0;
    uint32_t mReleases = 0;
};
} // namespace part

#endif
