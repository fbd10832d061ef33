#include "audio/CAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SFML/Audio/SoundBuffer.hpp>

#include <cstdio>

namespace Audio
{
CAudioManager::CAudioManager()
{
    std::fprintf(stderr, "CAudioManager::CAudioManager()\n");
    bool device = false;
    {
        // The first audio object opens the device; the context tells whether
        // there is one to open.
        sf::SoundBuffer probe;
        device = alcGetCurrentContext() != nullptr;
        if (device)
        {
            const ALchar* text = alGetString(alGetError());
            std::fprintf(stderr, "OpenAL initialize: %s\n", text ? text : "unknown error");
        }
        else
            std::fprintf(stderr, "OpenAL initialize: no audio device, sound and music are off\n");
    }
    mSoundPlayer.SetDeviceAvailable(device);
    mMusicPlayer.SetDeviceAvailable(device);
}

CAudioManager::~CAudioManager()
{
    std::fprintf(stderr, "CAudioManager::~CAudioManager()\n");
}

void CAudioManager::Cleanup()
{
    std::fprintf(stderr, "CAudioManager::Cleanup()\n");
    mMusicPlayer.Stop();
    mSoundPlayer.StopAll();
}

void CAudioManager::MuteAll()
{
    SetMusicVolume(0.0f);
    SetSoundVolume(0.0f);
}
} // namespace Audio
