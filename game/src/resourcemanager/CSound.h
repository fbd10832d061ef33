#ifndef CSOUND_H
#define CSOUND_H

#include "resourcemanager/IResource.h"

#include <SFML/Audio/SoundBuffer.hpp>

#include <string>

namespace System
{
namespace Resource
{
// A sound buffer read through the data archive, with the shortest time
// between two plays of it (the "period" parameter, 0.5 s by default).
class CSound : public IResource
{
public:
    const char* GetTypeName() const override { return "sf::Sound"; }
    bool Load(ParamMap& params) override;

    const sf::SoundBuffer& GetBuffer() const { return mBuffer; }

    sf::SoundBuffer mBuffer;
    // Clock time of the last play, set by the sound player.
    float mLastPlayed = -6000.0f;
    float mPeriod = 0.5f;
    std::string mSoundName;
};
} // namespace Resource
} // namespace System

#endif
