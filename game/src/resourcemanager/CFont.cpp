/*
 * Splits the character size off the resource name and opens the rest as a font file through SFML.
 */
#include "resourcemanager/CFont.h"

#include "Utils/StringUtils.h"

namespace System
{
namespace Resource
{
bool CFont::Load(ParamMap& params)
{
    uint32_t size = kDefaultCharacterSize;
    std::string& name = params["name"];
    // The last colon counts: "a:b.ttf:18" gives the file "a:b.ttf".
    const size_t colon = name.rfind(':');
    if (colon != std::string::npos)
    {
        TryStringToUInt(name.substr(colon + 1), size);
        // The name is a reference, so the caller's parameters lose the size too.
        name = name.substr(0, colon);
    }
    else if (const auto charSize = params.find("charsize"); charSize != params.end())
        TryStringToUInt(charSize->second, size);
    mCharacterSize = size == 0 ? 1 : size;
    return mFont.loadFromFile(name);
}
} // namespace Resource
} // namespace System
