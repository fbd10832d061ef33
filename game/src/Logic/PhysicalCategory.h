#ifndef PHYSICALCATEGORY_H
#define PHYSICALCATEGORY_H

#include <cstdint>
#include <string>

class CPhysical;

// Every physical belongs to one category, a single bit; sets of categories
// are masks. Data files, effects, conditions and the console name such sets
// as physical filters: comma-separated category and group names.
enum EPhysicalCategory : uint32_t
{
    PHYSICAL_DETECTOR = 0x1,
    PHYSICAL_PLAYER = 0x2,
    PHYSICAL_MONSTER = 0x4,
    PHYSICAL_NPC = 0x8,
    PHYSICAL_BULLET = 0x10,
    PHYSICAL_LAIR = 0x20,
    PHYSICAL_WALL = 0x40,
    PHYSICAL_ITEM = 0x80,
    PHYSICAL_DOOR = 0x100,
    PHYSICAL_TRAP = 0x200,
    PHYSICAL_REGION = 0x400,
    PHYSICAL_OBSTACLE = 0x800,
    PHYSICAL_HOOK = 0x1000
};

// The named groups of categories.
enum EPhysicalGroup : uint32_t
{
    PHYSICAL_HOSTILES = 0x24,
    PHYSICAL_FRIENDLY = 0x0A,
    PHYSICAL_ACTORS = 0x2E,
    PHYSICAL_STATIC = 0x11D0,
    PHYSICAL_MOVING = 0x1F,
    PHYSICAL_NONMOVING = 0x11E0,
    PHYSICAL_PATHBLOCKER = 0x940,
    PHYSICAL_DESTRUCTIBLE = 0x82E,
    PHYSICAL_NONE = 0
};

constexpr int PHYSICAL_CATEGORY_COUNT = 13;

// The mask of a filter text; items that name no category or group are
// reported ("WARNING: unrecognised physical filter: ...") and add nothing.
// Items are not trimmed.
uint32_t ParsePhysicalFilter(const std::string& text);
// The filter text of a mask: the groups it holds whole first, then the
// categories left over; bits above the categories are dropped.
std::string PhysicalFilterToString(uint32_t mask);
// Sets the physical's category by name (the console's six: detector, player,
// monster, bullet, lair, item); any other name is reported and changes
// nothing.
void ParsePhysicalCategory(const std::wstring& name, CPhysical* physical);

#endif
