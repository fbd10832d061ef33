/*
 * Steps one shared 32-bit state and derives floats, ranges and a biased pick from its output. Each
 * draw advances the same sequence, so adding or reordering calls changes later results.
 */
#include "Utils/Random.h"

#include "CRand.h"

namespace
{
uint32_t gRandState = 1;
}

int EngineRand()
{
    // The classic linear congruential generator of the C run time whose output
    // range the engine's formulas were written for.
    gRandState = gRandState * 214013u + 2531011u;
    return static_cast<int>((gRandState >> 16) & 0x7FFF);
}

void EngineSeedRand(uint32_t seed)
{
    gRandState = seed;
}

float RandomFloat()
{
    CRand::GetSingleton();
    return static_cast<float>(EngineRand()) / static_cast<float>(ENGINE_RAND_MAX);
}

uint32_t RandomRange(uint32_t low, uint32_t high)
{
    if (high <= low)
        return low;
    CRand::GetSingleton();
    // The 15-bit draw reaches at most low + 32767, however wide the range.
    return low + static_cast<uint32_t>(EngineRand()) % (high - low);
}

float RandomFloatRange(float a, float b)
{
    return a + (b - a) * RandomFloat();
}

float BiasedRandom(float p)
{
    // Keeps p off 0 and 1, which the divisions below need.
    if (p < 0.00001f)
        p = 0.00001f;
    if (p > 0.99999f)
        p = 0.99999f;
    const float r = RandomFloat();
    float d;
    float target;
    if (p > r)
    {
        d = (p - r) / p;
        target = 0.00001f;
    }
    else
    {
        d = (r - p) / (1.0f - p);
        target = 0.99999f;
    }
    // Falls from 0.9 at d = 0 to 0 near d = 0.9, so only draws close to p land far from it: p 0.5
    // with r 0.4 gives d 0.2, e about 0.23 and a result near 0.38.
    float e = 0.1f / (d + 0.1f) - 0.1f;
    if (e < 0.0f)
        e = 0.0f;
    if (e > 1.0f)
        e = 1.0f;
    return p * (1.0f - e) + e * target;
}
