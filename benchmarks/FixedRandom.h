#ifndef FIXEDRANDOM_H
#define FIXEDRANDOM_H

#include <cstdint>

// A fixed linear congruential generator: benchmarks build the same world
// every run.
class FixedRandom
{
public:
    float Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return static_cast<float>(mState >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }

private:
    uint32_t mState = 12345u;
};

#endif
