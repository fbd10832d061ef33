/*
 * Seeds the engine's generator with 1 on construction, matching mSeed's default, and reseeds it on
 * request.
 */
#include "CRand.h"

#include "Utils/Random.h"

CRand::CRand()
{
    EngineSeedRand(1);
}

void CRand::Seed(uint32_t seed)
{
    mSeed = seed;
    EngineSeedRand(seed);
}
