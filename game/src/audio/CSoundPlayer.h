#ifndef CSOUNDPLAYER_H
#define CSOUNDPLAYER_H

#include "IFrameListener.h"
#include "resourcemanager/CSound.h"
#include "resourcemanager/ResourceRef.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/System/Vector2.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Audio
{
// Plays short sounds at map positions. Sounds belong to groups (read from
// "data/sounds/sounds-desc.xml") that cap how many of their sounds play at
// once; a sound the description does not list never plays.
class CSoundPlayer : public IFrameListener
{
public:
    struct SoundGroup
    {
        std::string name;
        // Sounds of the group playing now.
        int count = 0;
        int limit = 0;
    };

    struct PlayingSound
    {
        // Keeps the buffer alive while the sound plays; declared first so the
        // sound lets go of the buffer before the buffer can go.
        System::Resource::ResourceRef<System::Resource::CSound> resource;
        std::unique_ptr<sf::Sound> sound;
        // The groups the sound counts against (an entry of mSounds).
        const std::vector<int>* groups = nullptr;
    };

    CSoundPlayer();
    ~CSoundPlayer() override;
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return true; }

    // Plays `sound` at the map position (x, y) in tiles, unless a group of it
    // is full.
    void PlaySound(System::Resource::CSound* sound, float x = 0.0f, float y = 0.0f);
    // Stops and forgets every playing sound.
    void StopAll();
    // Position of the first group of that name; 0 ("empty") when none.
    int FindGroup(const std::string& name) const;

    float GetVolume() const { return mVolume; }
    void SetVolume(float volume) { mVolume = volume; }
    float GetTime() const { return mTime; }
    const std::vector<SoundGroup>& GetGroups() const { return mGroups; }
    const std::vector<PlayingSound>& GetPlaying() const { return mPlaying; }

    // Without an audio device every sound call does nothing.
    void SetDeviceAvailable(bool available) { mDeviceAvailable = available; }
    bool IsDeviceAvailable() const { return mDeviceAvailable; }

    // Where the listener stands, in pixels: the centre of the game view, which
    // the camera keeps on its own position; the origin without a window.
    static sf::Vector2f GetListenerPosition();

private:
    void ReadDescription();

    float mTime = 0.0f;
    float mVolume = 1.0f;
    std::vector<SoundGroup> mGroups;
    std::vector<PlayingSound> mPlaying;
    std::map<std::string, std::vector<int>> mSounds;
    bool mDeviceAvailable = false;
};
} // namespace Audio

#endif
