#ifndef CMUSIC_H
#define CMUSIC_H

#include "resourcemanager/IResource.h"

#include <SFML/Audio/Music.hpp>

namespace System
{
namespace Resource
{
// A music streamed from its file (WAV, OGG or FLAC). Its "volume" parameter
// runs from 0 to 1 (1 when absent); "loop" set to "true" makes it loop.
class CMusic : public IResource
{
public:
    const char* GetTypeName() const override { return "sf::Music"; }
    bool Load(ParamMap& params) override;

    sf::Music& GetMusic() { return mMusic; }

private:
    sf::Music mMusic;
};
} // namespace Resource
} // namespace System

#endif
