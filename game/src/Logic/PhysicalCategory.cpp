/*
 * Translates between filter texts and category masks, and sets a physical's category from a
 * console name. Parsing and writing share the same name tables, so a text written for a mask
 * parses back to that mask, less any bits above the known categories. The order of the group rows
 * decides which names a mask is written with.
 */
#include "Logic/PhysicalCategory.h"

#include "Logic/CPhysical.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

namespace
{
// Indexed by bit position: entry i names the category 1u << i, so the order must follow
// EPhysicalCategory.
const char* const kCategoryNames[PHYSICAL_CATEGORY_COUNT] = {
    "detector", "player", "monster", "npc",    "bullet",   "lair", "wall",
    "item",     "door",   "trap",    "region", "obstacle", "hook",
};

struct GroupRow
{
    const char* name;
    uint32_t mask;
};

const GroupRow kGroups[] = {
    {"hostiles", PHYSICAL_HOSTILES},
    {"friendly", PHYSICAL_FRIENDLY},
    {"actors", PHYSICAL_ACTORS},
    {"static", PHYSICAL_STATIC},
    {"moving", PHYSICAL_MOVING},
    {"nonmoving", PHYSICAL_NONMOVING},
    {"pathblocker", PHYSICAL_PATHBLOCKER},
    {"destructible", PHYSICAL_DESTRUCTIBLE},
    {"none", PHYSICAL_NONE},
};

struct CategoryRow
{
    const wchar_t* name;
    uint32_t category;
};

// The categories the console may give a physical.
const CategoryRow kSettableCategories[] = {
    {L"detector", PHYSICAL_DETECTOR}, {L"player", PHYSICAL_PLAYER}, {L"monster", PHYSICAL_MONSTER},
    {L"bullet", PHYSICAL_BULLET},     {L"lair", PHYSICAL_LAIR},     {L"item", PHYSICAL_ITEM},
};
} // namespace

uint32_t ParsePhysicalFilter(const std::string& text)
{
    uint32_t mask = 0;
    for (const std::string& item : SplitByComma(text))
    {
        // Kept apart from the mask because "none" is a valid name that adds no bits and must not
        // be reported.
        bool recognised = false;
        for (int i = 0; i < PHYSICAL_CATEGORY_COUNT; ++i)
            if (item == kCategoryNames[i])
            {
                mask |= 1u << i;
                recognised = true;
                break;
            }
        for (const GroupRow& group : kGroups)
            if (item == group.name)
            {
                // Names may overlap: "player,friendly" gives 0x2 | 0x0A = 0x0A.
                mask |= group.mask;
                recognised = true;
                break;
            }
        if (!recognised)
            Diagnostics::Printf("WARNING: unrecognised physical filter: %s\n", item.c_str());
    }
    return mask;
}

std::string PhysicalFilterToString(uint32_t mask)
{
    std::string text;
    auto append = [&text](const char* name)
    {
        if (!text.empty())
            text += ",";
        text += name;
    };
    // Each group written takes its bits away from the later rows. A mask of 0x2E becomes
    // "hostiles,friendly", since 0x24 and then 0x0A use it up before "actors" is reached.
    for (const GroupRow& group : kGroups)
    {
        if (mask == 0)
            break;
        // The zero test skips "none", whose empty mask would otherwise be contained in every mask.
        if (group.mask != 0 && (mask & group.mask) == group.mask)
        {
            append(group.name);
            mask &= ~group.mask;
        }
    }
    for (int i = 0; i < PHYSICAL_CATEGORY_COUNT && mask != 0; ++i)
        if (mask & (1u << i))
        {
            append(kCategoryNames[i]);
            mask &= ~(1u << i);
        }
    return text;
}

void ParsePhysicalCategory(const std::wstring& name, CPhysical* physical)
{
    for (const CategoryRow& row : kSettableCategories)
        if (name == row.name)
        {
            // Replaces the old category instead of adding a bit, as a physical has just one.
            physical->mCategory = row.category;
            return;
        }
    Diagnostics::Printf("unrecognised physical category: %s for physical %s\n", WStringToUtf8(name).c_str(),
                        WStringToUtf8(physical->mName).c_str());
}
