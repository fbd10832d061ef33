#include "audio/CAudioManager.h"

#include "Utils/Diagnostics.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SFML/Audio/SoundBuffer.hpp>

namespace Audio
{
CAudioManager::CAudioManager()
{
    Diagnostics::Line("CAudioManager::CAudioManager()");
    // The audio library is asked first: without a device, the multimedia
    // library's first sound object would say so in a block of lines of its
    // own, and so would every one after it.
    ALCdevice* opened = alcOpenDevice(nullptr);
    bool device = opened != nullptr;
    if (opened)
        alcCloseDevice(opened);
    if (device)
    {
        // The first audio object opens the device; the context tells whether
        // it could.
        sf::SoundBuffer probe;
        device = alcGetCurrentContext() != nullptr;
        if (device)
        {
            const ALchar* text = alGetString(alGetError());
            Diagnostics::Printf("OpenAL initialize: %s\n", text ? text : "unknown error");
        }
    }
    if (!device)
        Diagnostics::Line("OpenAL initialize: no audio device, sound and music are off");
    mSoundPlayer.SetDeviceAvailable(device);
    mMusicPlayer.SetDeviceAvailable(device);
}

CAudioManager::~CAudioManager()
{
    Diagnostics::Line("CAudioManager::~CAudioManager()");
}

void CAudioManager::Cleanup()
{
    Diagnostics::Line("CAudioManager::Cleanup()");
    mMusicPlayer.Stop();
    mSoundPlayer.StopAll();
}

void CAudioManager::MuteAll()
{
    SetMusicVolume(0.0f);
    SetSoundVolume(0.0f);
}
} // namespace Audio
