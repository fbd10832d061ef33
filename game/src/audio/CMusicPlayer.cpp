#include "audio/CMusicPlayer.h"

#include "CGame.h"
#include "Utils/Diagnostics.h"
#include "Utils/Random.h"
#include "Utils/StringUtils.h"
#include "Utils/Units.h"
#include "Utils/XmlDocument.h"
#include "resourcemanager/CResourceManager.h"

#include <numeric>

using System::Resource::CMusic;

namespace Audio
{
CMusicPlayer::CMusicPlayer()
{
    Diagnostics::Line("CMusicPlayer::CMusicPlayer()");
    CGame::GetSingleton()->AddFrameListener(this);
}

CMusicPlayer::~CMusicPlayer()
{
    Diagnostics::Line("CMusicPlayer::~CMusicPlayer()");
}

bool CMusicPlayer::LoadPlaylist(Playlist& playlist, const std::wstring& path)
{
    playlist.songs.clear();
    const std::string file = WStringToUtf8(path);
    XmlDocument doc(file, "root");
    xml_node* root = doc.GetRoot();
    if (!root)
    {
        // An unreadable or broken file has been reported by the reader.
        if (doc.GetError().empty())
            Diagnostics::Printf("warning: CMusicPlayer::LoadPlaylist - %s has no element root\n",
                                file.c_str());
        return false;
    }
    playlist.random = doc.GetString("random", root) == "true";
    if (doc.GetString("type", root) != "playlist")
    {
        Diagnostics::Printf("warning: CMusicPlayer::LoadPlaylist - %s is not a playlist\n", file.c_str());
        return false;
    }
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    for (xml_node* song = root->first_node("song"); song; song = song->next_sibling("song"))
        if (CMusic* music = resources->GetMusic(doc.GetString("name", song)))
            playlist.songs.emplace_back(music);
    return !playlist.songs.empty();
}

void CMusicPlayer::UsePlaylist(const Playlist& playlist)
{
    if (playlist.songs.empty())
        return;
    mSongs = playlist.songs;
    mRandom = playlist.random;
    mOrder.resize(mSongs.size());
    std::iota(mOrder.begin(), mOrder.end(), 0);
    if (mRandom)
        RandomShuffle(mOrder.begin(), mOrder.end());
    mIndex = 0;
    Play(mSongs[mOrder[0]].Get());
}

void CMusicPlayer::StopPrevious()
{
    if (mPrevious)
        mPrevious->GetMusic()->stop();
    mPrevious.Reset();
}

void CMusicPlayer::Play(CMusic* song)
{
    // Songs have their streams exactly when there is a device.
    if (!mDeviceAvailable || !song)
        return;
    sf::Music& music = *song->GetMusic();
    if (song == mCurrent.Get())
    {
        // Replaying ends any cross-fade: the song fading out would otherwise
        // be forgotten still playing, and the end of the fade would stop the
        // replayed song.
        StopPrevious();
        mFade = 0.0f;
        music.stop();
        music.setVolume(ToSfmlVolume(mVolume));
        music.play();
        return;
    }
    StopPrevious();
    mPrevious = std::move(mCurrent);
    mCurrent.Reset(song);
    // Only a song still playing can fade out; after one that ended the next
    // starts at full volume.
    const bool crossFade = mPrevious && mPrevious->GetMusic()->getStatus() == sf::SoundSource::Playing;
    if (!crossFade)
        mPrevious.Reset();
    mFade = crossFade ? CROSS_FADE : 0.0f;
    music.stop();
    music.setVolume(crossFade ? 0.0f : ToSfmlVolume(mVolume));
    music.play();
}

void CMusicPlayer::Stop()
{
    StopPrevious();
    if (mCurrent)
        mCurrent->GetMusic()->stop();
    mCurrent.Reset();
    mFade = 0.0f;
}

void CMusicPlayer::SetVolume(float volume)
{
    mVolume = volume;
    if (mCurrent)
        mCurrent->GetMusic()->setVolume(ToSfmlVolume(mVolume));
}

bool CMusicPlayer::CurrentIsEnding()
{
    const sf::Music& music = *mCurrent->GetMusic();
    // A song that has stopped by itself is over: a song no longer than the
    // cross-fade would otherwise count as ending from its first frame on and
    // restart every frame, and it runs to its end instead.
    if (music.getStatus() == sf::SoundSource::Stopped)
        return true;
    const float duration = music.getDuration().asSeconds();
    return duration > CROSS_FADE && duration - music.getPlayingOffset().asSeconds() <= CROSS_FADE;
}

void CMusicPlayer::PlayNext()
{
    // A song played on its own, outside any playlist, has nothing after it.
    if (mOrder.empty())
        return;
    ++mIndex;
    if (mIndex >= static_cast<int>(mOrder.size()))
    {
        mIndex = 0;
        if (mRandom)
            RandomShuffle(mOrder.begin(), mOrder.end());
    }
    Play(mSongs[mOrder[mIndex]].Get());
}

void CMusicPlayer::FrameStarted(float secondsElapsed)
{
    if (mCurrent && CurrentIsEnding())
        PlayNext();
    if (mFade <= 0.0f)
        return;
    mFade -= secondsElapsed;
    if (mFade <= 0.0f)
    {
        mFade = 0.0f;
        if (mCurrent)
            mCurrent->GetMusic()->setVolume(ToSfmlVolume(mVolume));
        StopPrevious();
        return;
    }
    if (mPrevious)
        mPrevious->GetMusic()->setVolume(ToSfmlVolume(mFade * mVolume / CROSS_FADE));
    if (mCurrent)
        mCurrent->GetMusic()->setVolume((1.0f - mFade / CROSS_FADE) * ToSfmlVolume(mVolume));
}
} // namespace Audio
