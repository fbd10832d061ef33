/*
 * Translates between aspect names and the bit flags that the stats use. The position of a name in
 * one table decides its flag, and parsing and listing both walk that table. ParseAspectModifiers
 * adds the two marks that are not aspects, inv and log, to the same mask.
 */
#include "Logic/Stats/EAspect.h"

#include "Utils/Diagnostics.h"
#include "Utils/StringUtils.h"

namespace Aspects
{
// The order fixes the flags: "level" is bit 0 and gives 1, "mass" is bit 3 and gives 8.
const wchar_t* const aspectNames[aspectCount - 1] = {
    L"level",           L"scale",       L"radius",     L"mass",       L"strength",
    L"speed",           L"turnspeed",   L"maxhp",      L"maxmana",    L"manaregen",
    L"intelligence",    L"willpower",   L"physresist", L"fireresist", L"iceresist",
    L"lightningresist", L"poisonresist"};
}

int ParseAspect(const std::wstring& name)
{
    for (int i = 0; i < Aspects::aspectCount - 1; ++i)
        if (name == Aspects::aspectNames[i])
            return 1 << i;
    if (!name.empty())
        Diagnostics::Printf("Failed to parse aspect: %s. Returning noAspect\n", WStringToUtf8(name).c_str());
    return noAspect;
}

int ParseAspectModifiers(const std::wstring& text)
{
    int mask = 0;
    size_t start = 0;
    // The <= lets an empty text or a trailing comma yield one empty part, which adds no flag and
    // prints no warning.
    while (start <= text.size())
    {
        size_t end = text.find(L',', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring part = text.substr(start, end - start);
        if (part == L"inv")
            mask |= Aspects::modInv;
        else if (part == L"log")
            mask |= Aspects::modLog;
        else
            mask |= ParseAspect(part);
        start = end + 1;
    }
    return mask;
}

std::wstring GetAspectNamesList()
{
    std::wstring list;
    for (int i = 0; i < Aspects::aspectCount - 1; ++i)
    {
        if (i > 0)
            list += L",";
        list += Aspects::aspectNames[i];
    }
    return list;
}
