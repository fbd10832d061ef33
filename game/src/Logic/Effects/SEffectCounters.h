#ifndef SEFFECTCOUNTERS_H
#define SEFFECTCOUNTERS_H

#include <cstdint>
#include <string>
#include <vector>

// How many of the effect system's small records are alive: each constructor
// raises its count and each destructor lowers it, so a leak of sources or
// contexts shows as a count that keeps growing.
struct SEffectCounters
{
    int32_t sources = 0;
    int32_t appliedEffects = 0;
    int32_t contexts = 0;
    int32_t focusObjects = 0;

    bool operator==(const SEffectCounters& other) const = default;
};

extern SEffectCounters gEffectCounters;

// The lines the effect debug display shows: the sources, applied effects
// and execution contexts alive ("Total CEffectSource instances: 3" ...).
std::vector<std::wstring> FormatEffectCounters();

#endif
