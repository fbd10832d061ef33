/*
 * Checks the conversions between text and the numbers for aspects, modifiers and damage types.
 * Aspects and modifiers are single bits that a comma-separated text joins into one mask, while a
 * damage type is a plain number that leads to one resistance aspect. Text that is not recognised
 * falls back to a default and writes a diagnostic, so the tests compare both the result and the
 * message.
 */
#include "Logic/Stats/EAspect.h"
#include "Logic/Stats/EDamageType.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
struct SModifierCase
{
    const wchar_t* text;
    int mask;
    // The diagnostics it writes.
    const char* warnings;
};

// maxhp is bit 7, so "maxhp,inv" is 128 + 524288 = 524416. Empty parts are skipped silently; an
// unknown part adds nothing but keeps the others.
const SModifierCase kModifierCases[] = {
    {L"maxhp,inv", 524416, ""},
    // No blanks are trimmed: " speed" names no aspect.
    {L"level, speed", 1, "Failed to parse aspect:  speed. Returning noAspect\n"},
    {L"", 0, ""},
    {L"inv,log", 524288 | 1048576, ""},
    {L"strength,,willpower,", 16 | 2048, ""},
    {L"poisonresist,level,log", 65536 | 1 | 1048576, ""},
    {L"INV", 0, "Failed to parse aspect: INV. Returning noAspect\n"},
};
} // namespace

TEST(EAspectTest, ModifierTextsOrTheirPartsIntoOneMask)
{
    for (const SModifierCase& c : kModifierCases)
    {
        RecordedDiagnostics recorded;
        const int mask = ParseAspectModifiers(c.text);
        EXPECT_EQ(recorded.Text(), c.warnings) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(mask, c.mask) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(EAspectTest, TheNamesListJoinsEveryAspectInBitOrder)
{
    const std::wstring list = GetAspectNamesList();
    EXPECT_EQ(list, L"level,scale,radius,mass,strength,speed,turnspeed,maxhp,maxmana,manaregen,"
                    L"intelligence,willpower,physresist,fireresist,iceresist,lightningresist,poisonresist");
    // Every name in it parses back to its own flag.
    size_t start = 0;
    for (int flag = aLevel; flag <= Aspects::lastAspect; flag <<= 1)
    {
        // After the last name find returns npos, which min cuts down to the end of the list.
        const size_t end = std::min(list.find(L',', start), list.size());
        EXPECT_EQ(ParseAspect(list.substr(start, end - start)), flag);
        // Ends up past the list after the last name, which is harmless only while names and flags
        // are equal in number.
        start = end + 1;
    }
}

namespace
{
struct SDamageTypeCase
{
    const wchar_t* name;
    int type;
    int resistance;
    const char* warnings;
};

// An empty name means physical without a message; an unknown one gives the same type with a
// message.
const SDamageTypeCase kDamageTypeCases[] = {
    {L"physical", dtPhysical, aPhysResist, ""},
    {L"fire", dtFire, aFireResist, ""},
    {L"ice", dtIce, aIceResist, ""},
    {L"lightning", dtLightning, aLightningResist, ""},
    {L"poison", dtPoison, aPoisonResist, ""},
    {L"vorpal", dtVorpal, noAspect, ""},
    {L"", dtPhysical, aPhysResist, ""},
    {L"acid", dtPhysical, aPhysResist, "Failed to parse damageType: acid. Returning dtPhysical\n"},
};
} // namespace

TEST(EDamageTypeTest, NamesParseToTheirTypeAndEachTypeHasItsResistance)
{
    for (const SDamageTypeCase& c : kDamageTypeCases)
    {
        RecordedDiagnostics recorded;
        const int type = ParseDamageType(c.name);
        EXPECT_EQ(recorded.Text(), c.warnings);
        EXPECT_EQ(type, c.type) << testing::PrintToString(std::wstring(c.name));
        // Takes the parsed type, so both conversions are checked as a chain.
        EXPECT_EQ(GetResistanceAspect(type), c.resistance) << type;
    }
}

TEST(EDamageTypeTest, ANumberOfNoDamageTypeHasNoResistance)
{
    for (const int type : {-1, 6, 1000})
    {
        RecordedDiagnostics recorded;
        EXPECT_EQ(GetResistanceAspect(type), noAspect);
        EXPECT_EQ(recorded.Text(), "[ERROR]unknown or unimplemented damage type: " + std::to_string(type) +
                                       "; returning noAspect as resistance aspect\n");
    }
}
