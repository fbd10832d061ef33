#ifndef NUMBERLIMITS_H
#define NUMBERLIMITS_H

#include <cstdint>

// Numbers from data files, saves and console lines may be anything; these
// keep the engine's own numbers in range on the way.

// The whole part of a float as an int: NaN gives 0, a value beyond the int
// range its nearest limit (a plain conversion would be undefined).
int TruncateToInt(float value);

// value + amount, kept from `low` to `high`, computed without overflow.
int AddClamped(int value, int amount, int low, int high);
// value + amount, at most the largest unsigned 32-bit number.
uint32_t AddSaturated(uint32_t value, uint32_t amount);

#endif
