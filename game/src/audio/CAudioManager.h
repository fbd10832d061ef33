#ifndef CAUDIOMANAGER_H
#define CAUDIOMANAGER_H

#include "Utils/CSingleton.h"
#include "audio/CMusicPlayer.h"
#include "audio/CSoundPlayer.h"

namespace Audio
{
// The engine's sound service: one sound player and one music player. Without
// an audio device both stay silent and every call to them does nothing, and
// sounds and songs load without the library's buffers and streams
// (HasDevice): sound and music are off for the whole run.
class CAudioManager : public CSingleton<CAudioManager>
{
    friend class CSingleton<CAudioManager>;

public:
    // Stops every sound and song: the library's streaming threads must not
    // outlive the engine's shutdown.
    void Cleanup() override;

    CSoundPlayer* GetSoundPlayer() { return &mSoundPlayer; }
    CMusicPlayer* GetMusicPlayer() { return &mMusicPlayer; }

    // Volumes run from 0 to 1; the music's reaches the current song at once.
    void SetMusicVolume(float volume) { mMusicPlayer.SetVolume(volume); }
    void SetSoundVolume(float volume) { mSoundPlayer.SetVolume(volume); }
    float GetMusicVolume() const { return mMusicPlayer.GetVolume(); }
    float GetSoundVolume() const { return mSoundPlayer.GetVolume(); }
    // Silences music (the current song at once) and sounds.
    void MuteAll();

    bool HasDevice() const { return mSoundPlayer.IsDeviceAvailable(); }

private:
    CAudioManager();
    ~CAudioManager() override;

    CSoundPlayer mSoundPlayer;
    CMusicPlayer mMusicPlayer;
};
} // namespace Audio

#endif
