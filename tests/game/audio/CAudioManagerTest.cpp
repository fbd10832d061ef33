#include "audio/CAudioManager.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "resourcemanager/CResourceManager.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using Audio::CAudioManager;
using System::Resource::CMusic;
using System::Resource::CResourceManager;

namespace
{
CAudioManager* StartAudio(std::string& printed)
{
    RecordedDiagnostics diagnostics;
    CAudioManager* audio = CAudioManager::GetSingleton();
    printed = diagnostics.Text();
    return audio;
}

TEST(CAudioManagerTest, StartsBothPlayersAndReportsTheDevice)
{
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    const size_t sound = printed.find("CSoundPlayer::CSoundPlayer()\n");
    const size_t music = printed.find("CMusicPlayer::CMusicPlayer()\n");
    const size_t manager = printed.find("CAudioManager::CAudioManager()\n");
    const size_t openal = printed.find("OpenAL initialize: No Error\n");
    ASSERT_NE(openal, std::string::npos) << printed;
    EXPECT_LT(sound, music);
    EXPECT_LT(music, manager);
    EXPECT_LT(manager, openal);
    EXPECT_TRUE(audio->HasDevice());
    EXPECT_TRUE(audio->GetMusicPlayer()->IsDeviceAvailable());
    EXPECT_EQ(audio->GetSoundVolume(), 1.0f);
    EXPECT_EQ(audio->GetMusicVolume(), 1.0f);
}

// Every engine test runs in a process of its own, so the audio library has not
// chosen its output yet when this test names one that does not exist.
TEST(CAudioManagerTest, WithoutADeviceEverySoundCallDoesNothing)
{
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    EXPECT_NE(printed.find("OpenAL initialize: no audio device, sound and music are off\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(printed.find("(null)"), std::string::npos);
    EXPECT_FALSE(audio->HasDevice());

    RecordedDiagnostics diagnostics;
    CResourceManager* resources = CResourceManager::GetSingleton();
    System::Resource::CSound* click = resources->GetSound("data/sounds/click.wav");
    Audio::Playlist playlist;
    const bool loaded = audio->GetMusicPlayer()->LoadPlaylist(playlist, L"data/music/main-menu.xml");

    audio->GetSoundPlayer()->PlaySound(click, 1.0f, 2.0f);
    EXPECT_TRUE(audio->GetSoundPlayer()->GetPlaying().empty());
    if (loaded)
    {
        audio->GetMusicPlayer()->UsePlaylist(playlist);
        audio->GetMusicPlayer()->Play(playlist.songs[0].Get());
    }
    audio->GetSoundPlayer()->FrameStarted(0.025f);
    audio->GetMusicPlayer()->FrameStarted(0.025f);
    EXPECT_EQ(audio->GetMusicPlayer()->GetCurrent(), nullptr);
    audio->MuteAll();
    EXPECT_EQ(audio->GetMusicVolume(), 0.0f);
}

TEST(CAudioManagerTest, VolumesReachThePlayersAndTheCurrentSong)
{
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    CMusic* song = CResourceManager::GetSingleton()->GetMusic("data/music/stroll.wav");
    ASSERT_NE(song, nullptr);
    audio->GetMusicPlayer()->Play(song);

    audio->SetMusicVolume(0.25f);
    audio->SetSoundVolume(0.75f);
    EXPECT_FLOAT_EQ(song->GetMusic().getVolume(), 25.0f);
    EXPECT_EQ(audio->GetMusicPlayer()->GetVolume(), 0.25f);
    EXPECT_EQ(audio->GetSoundPlayer()->GetVolume(), 0.75f);

    audio->MuteAll();
    EXPECT_EQ(song->GetMusic().getVolume(), 0.0f);
    EXPECT_EQ(audio->GetSoundVolume(), 0.0f);
    EXPECT_EQ(audio->GetMusicVolume(), 0.0f);
}

TEST(CAudioManagerTest, LoadedOptionsSetTheVolumesAndTheCurrentSong)
{
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    CMusic* song = CResourceManager::GetSingleton()->GetMusic("data/music/stroll.wav");
    ASSERT_NE(song, nullptr);
    audio->GetMusicPlayer()->Play(song);

    TempFolder dir;
    dir.Write("data/config.xml", "<root type=\"config\" version=\"1\">\n"
                                 "<audio sound=\"0.5\" music=\"0.4\" stereo=\"0\" />\n</root>\n");
    ScopedWorkingDir cwd(dir.Path());
    RecordedDiagnostics diagnostics;
    EXPECT_TRUE(CGameOptions::GetSingleton()->Load());
    EXPECT_FLOAT_EQ(song->GetMusic().getVolume(), 40.0f);
    EXPECT_EQ(audio->GetSoundVolume(), 0.5f);
}

// The library streams music on threads of its own, which must be stopped
// before the process ends.
TEST(CAudioManagerTest, CleanupStopsEverySoundAndSong)
{
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    CResourceManager* resources = CResourceManager::GetSingleton();
    CMusic* first = resources->GetMusic("data/music/stroll.wav");
    CMusic* second = resources->GetMusic("data/music/tune.wav");
    audio->GetMusicPlayer()->Play(first);
    audio->GetMusicPlayer()->Play(second);
    audio->GetSoundPlayer()->PlaySound(resources->GetSound("data/sounds/click.wav"));
    ASSERT_EQ(audio->GetSoundPlayer()->GetPlaying().size(), 1u);

    RecordedDiagnostics diagnostics;
    audio->Cleanup();
    EXPECT_EQ(diagnostics.Text(), "CAudioManager::Cleanup()\n");
    EXPECT_EQ(first->GetMusic().getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(second->GetMusic().getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(audio->GetMusicPlayer()->GetCurrent(), nullptr);
    EXPECT_EQ(audio->GetMusicPlayer()->GetPrevious(), nullptr);
    EXPECT_TRUE(audio->GetSoundPlayer()->GetPlaying().empty());
    EXPECT_EQ(audio->GetSoundPlayer()->GetGroups()[1].count, 0);
}

TEST(CAudioManagerTest, ThePlayersRunWhileTheEngineIsFrozen)
{
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    CResourceManager* resources = CResourceManager::GetSingleton();
    audio->GetMusicPlayer()->Play(resources->GetMusic("data/music/stroll.wav"));
    audio->GetMusicPlayer()->Play(resources->GetMusic("data/music/tune.wav"));
    ASSERT_EQ(audio->GetMusicPlayer()->GetFade(), 3.0f);

    CGame* game = CGame::GetSingleton();
    game->mFrozen = true;
    game->SetFrameTimeSource([] { return 0.0501f; });
    game->Update();
    EXPECT_NEAR(audio->GetSoundPlayer()->GetTime(), 0.05f, 1e-5f);
    EXPECT_NEAR(audio->GetMusicPlayer()->GetFade(), 2.95f, 1e-5f);
}
} // namespace
