/*
 * Checks the translation between comma-separated category names and bit masks in both directions,
 * and the setting of a single category on a physical. Tables pair texts with masks for reading and
 * for writing, and a sweep over the thirteen category bits then ties the two directions together.
 * Warnings are compared as whole texts, so an extra or reworded message fails as well.
 */
#include "Logic/PhysicalCategory.h"

#include "Logic/CPhysical.h"
#include "Utils/StringUtils.h"
#include "support/RecordedDiagnostics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using testing::HasSubstr;

namespace
{
struct FilterCase
{
    const char* text;
    uint32_t mask;
    const char* warning; // the item warned about, or null
};

// Group names stand for several bits: "hostiles" is monster 0x4 with lair 0x20, so 0x24. An
// unknown item adds no bit but the others still count: "monster, lair" keeps 0x4, as the blank is
// not trimmed and " lair" is no name. Case matters too, and an empty text counts as one unknown
// item.
const FilterCase kFilters[] = {
    {"monster,lair", 0x24, nullptr},
    {"hostiles", 0x24, nullptr},
    {"hostiles,friendly", 0x2E, nullptr},
    {"none", 0, nullptr},
    {"detector,player,monster,npc,bullet,lair,wall,item,door,trap,region,obstacle,hook", 0x1FFF, nullptr},
    {"static", 0x11D0, nullptr},
    {"nonmoving", 0x11E0, nullptr},
    {"pathblocker,destructible", 0x940 | 0x82E, nullptr},
    {"moving", 0x1F, nullptr},
    {"actors", 0x2E, nullptr},
    {"", 0, "WARNING: unrecognised physical filter: \n"},
    {"monster, lair", 0x4, "WARNING: unrecognised physical filter:  lair\n"},
    {"enemies", 0, "WARNING: unrecognised physical filter: enemies\n"},
    {"Monster", 0, "WARNING: unrecognised physical filter: Monster\n"},
};
} // namespace

TEST(PhysicalCategory, FiltersReadIntoMasksAndUnknownItemsWarn)
{
    for (const FilterCase& c : kFilters)
    {
        RecordedDiagnostics diagnostics;
        EXPECT_EQ(ParsePhysicalFilter(c.text), c.mask) << c.text;
        const std::string err = diagnostics.Text();
        if (c.warning)
            EXPECT_EQ(err, c.warning) << c.text;
        else
            EXPECT_EQ(err, "") << c.text;
    }
}

TEST(PhysicalCategory, MasksWriteGroupsFirstThenCategories)
{
    // 0x1F is written as friendly (0xA), detector (0x1), monster (0x4) and bullet (0x10), although
    // "moving" reads as the same mask. Bits above the thirteen categories are dropped without a
    // word, as the last case shows.
    const std::pair<uint32_t, const char*> cases[] = {
        {0x24, "hostiles"},
        {0x2E, "hostiles,friendly"},
        {0x4, "monster"},
        {0x6, "player,monster"},
        {0, ""},
        {0x1F, "friendly,detector,monster,bullet"},
        {0x11E0, "nonmoving"},
        {0x200 | 0x400, "trap,region"},
        {0xFFFFE000u | 0x1, "detector"},
    };
    for (const auto& [mask, text] : cases)
        EXPECT_EQ(PhysicalFilterToString(mask), text) << mask;
}

TEST(PhysicalCategory, EveryMaskOfTheCategoriesSurvivesWritingAndReading)
{
    RecordedDiagnostics diagnostics;
    // 0x2000 is one past 0x1FFF, the mask with all thirteen bits set.
    for (uint32_t mask = 0; mask < 0x2000; ++mask)
    {
        const std::string text = PhysicalFilterToString(mask);
        // The empty text of mask 0 reads as 0 too (with its warning).
        ASSERT_EQ(ParsePhysicalFilter(text), mask) << text;
    }
}

TEST(PhysicalCategory, TheConsoleSetsOnlySixCategoriesByName)
{
    CPhysical physical(L"crate");
    const std::pair<const wchar_t*, uint32_t> accepted[] = {
        {L"detector", 0x1}, {L"player", 0x2}, {L"monster", 0x4},
        {L"bullet", 0x10},  {L"lair", 0x20},  {L"item", 0x80},
    };
    for (const auto& [name, category] : accepted)
    {
        ParsePhysicalCategory(name, &physical);
        EXPECT_EQ(physical.mCategory, category);
    }
    // The same physical is used throughout, so it still has item, 0x80, from the last accepted
    // name. A refused name must leave that value alone.
    for (const wchar_t* name : {L"npc", L"wall", L"door", L"hostiles"})
    {
        RecordedDiagnostics diagnostics;
        ParsePhysicalCategory(name, &physical);
        EXPECT_EQ(diagnostics.Text(),
                  "unrecognised physical category: " + WStringToUtf8(name) + " for physical crate\n");
        EXPECT_EQ(physical.mCategory, 0x80u);
    }
}
