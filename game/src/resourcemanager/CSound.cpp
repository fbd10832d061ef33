/*
 * Loading reads the file's bytes once and either decodes them into a sound buffer or, without a
 * device, only opens them with a decoder to check them.
 */
#include "resourcemanager/CSound.h"

#include "Utils/StringUtils.h"
#include "audio/CAudioManager.h"
#include "resourcemanager/VFSReader.h"

#include <SFML/Audio/InputSoundFile.hpp>

namespace System
{
namespace Resource
{
bool CSound::Load(ParamMap& params)
{
    const std::string name = params["name"];
    const IO::FileData file = IO::VFSReader::GetSingleton()->ReadFile(name);
    if (!file)
        return false;
    if (Audio::CAudioManager::GetSingleton()->HasDevice())
    {
        auto buffer = std::make_unique<sf::SoundBuffer>();
        if (!buffer->loadFromMemory(file.data.get(), file.length))
            return false;
        // The buffer, the period and the name are assigned only after the bytes were accepted, so
        // a refused sound leaves this object's fields as they were.
        mBuffer = std::move(buffer);
    }
    else
    {
        // Decoded without a buffer, so that a broken sound is still found.
        sf::InputSoundFile decoder;
        if (!decoder.openFromMemory(file.data.get(), file.length))
            return false;
    }
    if (const auto period = params.find("period"); period != params.end() && !period->second.empty())
        TryStringToFloat(period->second, mPeriod);
    mSoundName = name;
    return true;
}
} // namespace Resource
} // namespace System
