#ifndef EDAMAGETYPE_H
#define EDAMAGETYPE_H

#include <string>

// The kinds of damage; each but vorpal is lessened by a resistance aspect.
enum EDamageType
{
    dtPhysical = 0,
    dtFire = 1,
    dtIce = 2,
    dtLightning = 3,
    dtPoison = 4,
    dtVorpal = 5
};

namespace DamageTypes
{
constexpr int damageTypeCount = 6;
// The damage type names by number ("physical" ... "vorpal").
extern const wchar_t* const damageTypeNames[damageTypeCount];
} // namespace DamageTypes

// The number of a named damage type; dtPhysical (with a warning for a
// non-empty name) when the name is unknown.
int ParseDamageType(const std::wstring& name);
// The aspect that resists the damage type; noAspect for vorpal damage, and
// (with an error line) for a number that names no damage type.
int GetResistanceAspect(int damageType);

#endif
