#ifndef CMUSIC_H
#define CMUSIC_H

#include "resourcemanager/IResource.h"

#include <SFML/Audio/Music.hpp>

#include <memory>

namespace System
{
namespace Resource
{
// A music streamed from its file (WAV, OGG or FLAC). Its "volume" parameter
// runs from 0 to 1 (1 when absent); "loop" set to "true" makes it loop. On a
// machine without an audio device the file is only checked: the music holds
// no stream, which would ask the library for a device it says it cannot
// open.
class CMusic : public IResource
{
public:
    const char* GetTypeName() const override { return "sf::Music"; }
    bool Load(ParamMap& params) override;

    // Null without an audio device.
    sf::Music* GetMusic() { return mMusic.get(); }

private:
    std::unique_ptr<sf::Music> mMusic;
};
} // namespace Resource
} // namespace System

#endif
