#include "Rendering/Particles/ParticleRandom.h"

#include "CRand.h"
#include "Utils/Random.h"

namespace part
{
float RandomIn(float a, float b)
{
    return RandomFloatRange(a, b);
}

int32_t RandomIntIn(int32_t a, int32_t b)
{
    if (a == b)
        return b;
    const int64_t span = static_cast<int64_t>(b) - a;
    CRand::GetSingleton(); // the generator is seeded before its first use
    return static_cast<int32_t>(a + EngineRand() % span);
}
} // namespace part
