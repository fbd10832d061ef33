#ifndef RANDOM_H
#define RANDOM_H

#include <cstdint>

// The engine's one random generator: 15-bit output (0 to ENGINE_RAND_MAX), as
// every formula of the engine expects. It is seeded only through CRand.
constexpr int ENGINE_RAND_MAX = 32767;
int EngineRand();
void EngineSeedRand(uint32_t seed);

float RandomFloat();
// From low to high - 1; low when the range is empty or reversed.
uint32_t RandomRange(uint32_t low, uint32_t high);
float RandomFloatRange(float a, float b);
float BiasedRandom(float p);

// Fisher-Yates over the engine generator.
template <typename It>
void RandomShuffle(It first, It last)
{
    const auto n = last - first;
    for (auto i = n - 1; i > 0; --i)
    {
        const auto j = static_cast<decltype(i)>(EngineRand() % (i + 1));
        auto tmp = first[i];
        first[i] = first[j];
        first[j] = tmp;
    }
}

#endif
