#include "resourcemanager/CMusic.h"

#include "Utils/StringUtils.h"
#include "Utils/Units.h"

#include <algorithm>

namespace System
{
namespace Resource
{
bool CMusic::Load(ParamMap& params)
{
    if (!mMusic.openFromFile(params["name"]))
        return false;
    params.try_emplace("volume", std::string("1"));
    float volume = 1.0f;
    TryStringToFloat(params["volume"], volume);
    mMusic.setVolume(ToSfmlVolume(std::clamp(volume, 0.0f, 1.0f)));
    mMusic.setLoop(params["loop"] == "true");
    return true;
}
} // namespace Resource
} // namespace System
