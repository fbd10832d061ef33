#ifndef EASPECT_H
#define EASPECT_H

#include <string>

// Stat aspects as bit flags; an aspect's index is its bit number plus 1, index
// 0 being noAspect.
enum EAspect
{
    noAspect = 0,
    aLevel = 1 << 0,
    aScale = 1 << 1,
    aRadius = 1 << 2,
    aMass = 1 << 3,
    aStrength = 1 << 4,
    aSpeed = 1 << 5,
    aTurnSpeed = 1 << 6,
    aMaxHP = 1 << 7,
    aMaxMana = 1 << 8,
    aManaRegen = 1 << 9,
    aIntelligence = 1 << 10,
    aWillpower = 1 << 11,
    aPhysResist = 1 << 12,
    aFireResist = 1 << 13,
    aIceResist = 1 << 14,
    aLightningResist = 1 << 15,
    aPoisonResist = 1 << 16
};

namespace Aspects
{
constexpr int aspectCount = 18;
// The highest aspect flag.
constexpr int lastAspect = aPoisonResist;
// Keywords of modifier masks, beside the aspect flags: "inv" divides by the
// factor instead of multiplying, "log" raises to its power.
constexpr int modInv = 1 << 19;
constexpr int modLog = 1 << 20;
// The aspect names in bit order ("level" ... "poisonresist").
extern const wchar_t* const aspectNames[aspectCount - 1];
} // namespace Aspects

// The flag of a named aspect; noAspect (with a warning for a non-empty name)
// when the name is unknown.
int ParseAspect(const std::wstring& name);
// A comma-separated list of aspect names, "inv" and "log" (no blanks are
// trimmed) ORed into one mask; unknown parts add nothing.
int ParseAspectModifiers(const std::wstring& text);
// Every aspect name, in bit order, joined by ",".
std::wstring GetAspectNamesList();

#endif
