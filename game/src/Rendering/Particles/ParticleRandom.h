#ifndef PARTICLERANDOM_H
#define PARTICLERANDOM_H

#include <cstdint>

namespace part
{
// A random value in [a, b] from the engine generator.
float RandomIn(float a, float b);
// A random integer in [a, b): a + r mod (b - a), and b when the two are equal.
int32_t RandomIntIn(int32_t a, int32_t b);
} // namespace part

#endif
