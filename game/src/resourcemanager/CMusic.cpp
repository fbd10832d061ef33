#include "resourcemanager/CMusic.h"

#include "Utils/StringUtils.h"
#include "Utils/Units.h"
#include "audio/CAudioManager.h"

#include <SFML/Audio/InputSoundFile.hpp>

#include <algorithm>

namespace System
{
namespace Resource
{
bool CMusic::Load(ParamMap& params)
{
    const std::string name = params["name"];
    params.try_emplace("volume", std::string("1"));
    if (!Audio::CAudioManager::GetSingleton()->HasDevice())
    {
        // Opened without a stream, so that a missing or broken file is
        // still found.
        sf::InputSoundFile decoder;
        return decoder.openFromFile(name);
    }
    auto music = std::make_unique<sf::Music>();
    if (!music->openFromFile(name))
        return false;
    float volume = 1.0f;
    TryStringToFloat(params["volume"], volume);
    music->setVolume(ToSfmlVolume(std::clamp(volume, 0.0f, 1.0f)));
    music->setLoop(params["loop"] == "true");
    mMusic = std::move(music);
    return true;
}
} // namespace Resource
} // namespace System
