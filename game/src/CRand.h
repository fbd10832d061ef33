#ifndef CRAND_H
#define CRAND_H

#include "Utils/CSingleton.h"

#include <cstdint>

// Owns the seeding of the engine's random generator; every user of random
// numbers goes through its accessor first, so the generator is seeded before
// its first use.
class CRand : public CSingleton<CRand>
{
    friend class CSingleton<CRand>;

public:
    void Seed(uint32_t seed);
    uint32_t GetSeed() const { return mSeed; }

    uint32_t mSeed = 1;

private:
    CRand();
};

#endif
