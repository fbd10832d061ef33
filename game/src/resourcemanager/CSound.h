#ifndef CSOUND_H
#define CSOUND_H

#include "resourcemanager/IResource.h"

#include <SFML/Audio/SoundBuffer.hpp>

#include <memory>
#include <string>

namespace System
{
namespace Resource
{
// A sound buffer read through the data archive, with the shortest time
// between two plays of it (the "period" parameter, 0.5 s by default). On a
// machine without an audio device the sound is read and checked but holds no
// buffer: the library would try to open the device again for each one, and
// say so each time.
class CSound : public IResource
{
public:
    const char* GetTypeName() const override { return "sf::Sound"; }
    bool Load(ParamMap& params) override;

    // Null without an audio device.
    const sf::SoundBuffer* GetBuffer() const { return mBuffer.get(); }

    // Clock time of the last play, set by the sound player.
    float mLastPlayed = -6000.0f;
    float mPeriod = 0.5f;
    std::string mSoundName;

private:
    std::unique_ptr<sf::SoundBuffer> mBuffer;
};
} // namespace Resource
} // namespace System

#endif
