/*
 * Turns damage type names into numbers and picks the resistance aspect for a damage number. Bad
 * input never stops either function: it is reported through Diagnostics and answered with a
 * default.
 */
#include "Logic/Stats/EDamageType.h"

#include "Logic/Stats/EAspect.h"
#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

namespace DamageTypes
{
// The position is the EDamageType value, since ParseDamageType() returns the index: L"ice" at 2 is
// dtIce.
const wchar_t* const damageTypeNames[damageTypeCount] = {L"physical",  L"fire",   L"ice",
                                                         L"lightning", L"poison", L"vorpal"};
}

int ParseDamageType(const std::wstring& name)
{
    // The match is exact and case-sensitive, so L"Fire" ends up as dtPhysical.
    for (int i = 0; i < DamageTypes::damageTypeCount; ++i)
        if (name == DamageTypes::damageTypeNames[i])
            return i;
    // An empty name counts as "not given" and falls back silently.
    if (!name.empty())
        Diagnostics::Printf("Failed to parse damageType: %s. Returning dtPhysical\n",
                            WStringToUtf8(name).c_str());
    return dtPhysical;
}

int GetResistanceAspect(int damageType)
{
    switch (damageType)
    {
    case dtPhysical:
        return aPhysResist;
    case dtFire:
        return aFireResist;
    case dtIce:
        return aIceResist;
    case dtLightning:
        return aLightningResist;
    case dtPoison:
        return aPoisonResist;
    case dtVorpal:
        return noAspect;
    default:
        Diagnostics::Printf(
            "[ERROR]unknown or unimplemented damage type: %d; returning noAspect as resistance "
            "aspect\n",
            damageType);
        return noAspect;
    }
}
