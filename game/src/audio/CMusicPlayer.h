#ifndef CMUSICPLAYER_H
#define CMUSICPLAYER_H

#include "IFrameListener.h"
#include "audio/Playlist.h"
#include "resourcemanager/CMusic.h"
#include "resourcemanager/ResourceRef.h"

#include <string>
#include <vector>

namespace Audio
{
// Plays the songs of a playlist one after another. The next song starts
// CROSS_FADE seconds before the current one ends, and the two cross-fade over
// that time; a shuffled playlist plays every song once before any repeats.
class CMusicPlayer : public IFrameListener
{
public:
    static constexpr float CROSS_FADE = 3.0f;

    CMusicPlayer();
    ~CMusicPlayer() override;
    CMusicPlayer(const CMusicPlayer&) = delete;
    CMusicPlayer& operator=(const CMusicPlayer&) = delete;

    void FrameStarted(float secondsElapsed) override;
    bool RunsInState(int runState) override { return true; }

    // Reads a playlist file into `playlist`; true when it holds a song.
    bool LoadPlaylist(Playlist& playlist, const std::wstring& path);
    // Takes the playlist's songs and starts the first; an empty one changes
    // nothing.
    void UsePlaylist(const Playlist& playlist);
    // Switches to `song`, cross-fading from the song playing now.
    void Play(System::Resource::CMusic* song);

    // Stops the current song and the one fading out.
    void Stop();

    float GetVolume() const { return mVolume; }
    // Also sets the current song's volume at once.
    void SetVolume(float volume);

    System::Resource::CMusic* GetCurrent() const { return mCurrent.Get(); }
    System::Resource::CMusic* GetPrevious() const { return mPrevious.Get(); }
    float GetFade() const { return mFade; }
    int GetIndex() const { return mIndex; }
    const std::vector<int>& GetOrder() const { return mOrder; }
    bool IsRandom() const { return mRandom; }

    // Without an audio device every music call does nothing.
    void SetDeviceAvailable(bool available) { mDeviceAvailable = available; }
    bool IsDeviceAvailable() const { return mDeviceAvailable; }

private:
    // True when the current song should give way to the next one.
    bool CurrentIsEnding();
    void PlayNext();
    void StopPrevious();

    int mIndex = 0;
    float mFade = 0.0f;
    std::vector<System::Resource::ResourceRef<System::Resource::CMusic>> mSongs;
    bool mRandom = true;
    float mVolume = 1.0f;
    System::Resource::ResourceRef<System::Resource::CMusic> mCurrent;
    System::Resource::ResourceRef<System::Resource::CMusic> mPrevious;
    std::vector<int> mOrder;
    bool mDeviceAvailable = false;
};
} // namespace Audio

#endif
