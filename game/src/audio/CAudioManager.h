#ifndef CAUDIOMANAGER_H
#define CAUDIOMANAGER_H

#include "Utils/CSingleton.h"

namespace Audio
{
// The engine's sound service.
class CAudioManager : public CSingleton<CAudioManager>
{
    friend class CSingleton<CAudioManager>;

public:
    void SetMusicVolume(float volume) { mMusicVolume = volume; }
    void SetSoundVolume(float volume) { mSoundVolume = volume; }
    float GetMusicVolume() const { return mMusicVolume; }
    float GetSoundVolume() const { return mSoundVolume; }
    // Silences music (the current song at once) and sounds.
    void MuteAll();

private:
    CAudioManager();
    ~CAudioManager() override;

    float mMusicVolume = 1.0f;
    float mSoundVolume = 1.0f;
};
} // namespace Audio

#endif
