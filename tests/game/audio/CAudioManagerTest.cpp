/*
 * Tests the audio manager together with the sound and music players it hands out: start-up output,
 * volumes, loaded options, clean-up, a frozen engine and a machine without a device. Each test
 * installs the game fixture first and then fetches the manager through a helper that records what
 * start-up prints. From there it plays sounds or songs through the players and checks that calls
 * on the manager reach them and the library's own streams. The case without a device runs in a
 * child process and reports through its exit code.
 */
#include "audio/CAudioManager.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "commands/CCommands.h"
#include "resourcemanager/CResourceManager.h"
#include "resourcemanager/CSound.h"
#include "resourcemanager/VFSReader.h"
#include "support/DeathTestChild.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using Audio::CAudioManager;
using System::Resource::CMusic;
using System::Resource::CResourceManager;

namespace
{
// Fetches the manager while a recorder listens and hands back what was printed. The recorder ends
// with this function, so later output is not part of the text and a test that wants it needs a
// recorder of its own.
CAudioManager* StartAudio(std::string& printed)
{
    RecordedDiagnostics diagnostics;
    CAudioManager* audio = CAudioManager::GetSingleton();
    printed = diagnostics.Text();
    return audio;
}

TEST(CAudioManagerTest, StartsBothPlayersAndReportsTheDevice)
{
    FixtureData::InstallGame();
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    const size_t sound = printed.find("CSoundPlayer::CSoundPlayer()\n");
    const size_t music = printed.find("CMusicPlayer::CMusicPlayer()\n");
    const size_t manager = printed.find("CAudioManager::CAudioManager()\n");
    const size_t openal = printed.find("OpenAL initialize: No Error\n");
    // A missing line gives npos, the largest position. The comparisons below would catch that for
    // the other three, but a missing last line would pass as "later than the manager", so it is
    // checked by itself.
    ASSERT_NE(openal, std::string::npos) << printed;
    // The lines come in order of construction: both players report before the manager does, and
    // the device result follows last.
    EXPECT_LT(sound, music);
    EXPECT_LT(music, manager);
    EXPECT_LT(manager, openal);
    EXPECT_TRUE(audio->HasDevice());
    EXPECT_TRUE(audio->GetMusicPlayer()->IsDeviceAvailable());
    EXPECT_EQ(audio->GetSoundVolume(), 1.0f);
    EXPECT_EQ(audio->GetMusicVolume(), 1.0f);
}

// The audio library chooses its output once per process, so the test runs in
// a process of its own (a fresh start of the test program, not a copy of this
// one) that names an output that does not exist before any audio starts.
// Once start-up has said that sound and music are off, sounds and songs load
// and play without a word: the library, asked for a buffer or a stream,
// would try the missing device again and say so in a block of lines each
// time. Broken and missing files are still found.
TEST(CAudioManagerDeathTest, WithoutADeviceEverySoundCallDoesNothingSilently)
{
    FixtureData::InstallGame();
    // The style is a flag of the whole test program, so the old value is kept and put back at the
    // end.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // With this style the child starts the program anew and runs this test up to the statement
    // below, so the fixture is installed there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed expectation in the child would not reach the parent, so faults are collected as
    // text, printed to stderr and turned into the exit code. The driver variable must be set
    // before audio starts. Comparing find with rfind shows whether a phrase occurs more than once.
    // The silent stretch is read before the broken and missing files are tried, so whatever those
    // print is not held against it, and recording ends before the faults are printed.
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            std::string printed;
            CAudioManager* audio = StartAudio(printed);
            std::vector<std::string> faults;
            const std::string off = "OpenAL initialize: no audio device, sound and music are off\n";
            if (printed.find(off) == std::string::npos)
                faults.push_back("no line about the missing device in: " + printed);
            // The start-up's one line about sound is all it says of it.
            if (printed.find("OpenAL") != printed.rfind("OpenAL") ||
                printed.find("audio device") != printed.rfind("audio device"))
                faults.push_back("more than one line about the device in: " + printed);
            if (printed.find("(null)") != std::string::npos)
                faults.push_back("(null) printed");
            if (audio->HasDevice())
                faults.push_back("a device");

            CResourceManager* resources = CResourceManager::GetSingleton();
            System::IO::VFSReader::GetSingleton();
            TempFolder broken;
            const std::string noise = broken.Write("noise.wav", "RIFF....WAVE");
            std::optional<RecordedDiagnostics> silent(std::in_place);
            System::Resource::CSound* click = resources->GetSound("data/sounds/click.wav");
            Audio::Playlist playlist;
            const bool loaded = audio->GetMusicPlayer()->LoadPlaylist(playlist, L"data/music/main-menu.xml");
            audio->GetSoundPlayer()->PlaySound(click, 1.0f, 2.0f);
            if (loaded)
            {
                // Both ways to start a song are tried. This happens only after a successful load,
                // as the next line reads the first song of the list.
                audio->GetMusicPlayer()->UsePlaylist(playlist);
                audio->GetMusicPlayer()->Play(playlist.songs[0].Get());
            }
            audio->GetSoundPlayer()->FrameStarted(0.025f);
            audio->GetMusicPlayer()->FrameStarted(0.025f);
            audio->MuteAll();
            const std::string said = silent->Take();
            if (!said.empty())
                faults.push_back("printed: " + said);

            if (!click)
                faults.push_back("the sound did not load");
            else if (click->GetBuffer())
                faults.push_back("the sound has a buffer");
            if (!loaded)
                faults.push_back("the playlist did not load");
            for (const auto& song : playlist.songs)
                if (song->GetMusic())
                    faults.push_back("a song has a stream");
            if (!audio->GetSoundPlayer()->GetPlaying().empty())
                faults.push_back("a sound plays");
            if (audio->GetMusicPlayer()->GetCurrent())
                faults.push_back("a song plays");
            if (audio->GetMusicVolume() != 0.0f)
                faults.push_back("not muted");
            // A song stopped by name has nothing to stop.
            CCommands::GetSingleton()->Execute(L"stop-music data/music/tune.wav", ECommandTrust::Full);

            if (resources->GetSound(noise))
                faults.push_back("a broken sound loaded");
            if (resources->GetMusic("data/music/none.ogg"))
                faults.push_back("a missing song loaded");
            silent.reset();
            for (const std::string& fault : faults)
                std::fprintf(stderr, "%s\n", fault.c_str());
            EndDeathTestChild(faults.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // Without this, death tests run later in the same process would inherit the style.
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(CAudioManagerTest, VolumesReachThePlayersAndTheCurrentSong)
{
    FixtureData::InstallGame();
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    CMusic* song = CResourceManager::GetSingleton()->GetMusic("data/music/stroll.wav");
    ASSERT_NE(song, nullptr);
    // Played before the volumes change, so the new value has to reach a stream that is already
    // running, not just the next one.
    audio->GetMusicPlayer()->Play(song);

    audio->SetMusicVolume(0.25f);
    audio->SetSoundVolume(0.75f);
    // The manager and players count volume from 0 to 1, the library from 0 to 100, so 0.25 becomes
    // 25.
    EXPECT_FLOAT_EQ(song->GetMusic()->getVolume(), 25.0f);
    EXPECT_EQ(audio->GetMusicPlayer()->GetVolume(), 0.25f);
    EXPECT_EQ(audio->GetSoundPlayer()->GetVolume(), 0.75f);

    // Muting overwrites both volumes with 0. The earlier 0.25 and 0.75 cannot be read back from
    // the manager afterwards.
    audio->MuteAll();
    EXPECT_EQ(song->GetMusic()->getVolume(), 0.0f);
    EXPECT_EQ(audio->GetSoundVolume(), 0.0f);
    EXPECT_EQ(audio->GetMusicVolume(), 0.0f);
}

TEST(CAudioManagerTest, LoadedOptionsSetTheVolumesAndTheCurrentSong)
{
    FixtureData::InstallGame();
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    // Fetched before the working folder changes, because this path is relative as well.
    CMusic* song = CResourceManager::GetSingleton()->GetMusic("data/music/stroll.wav");
    ASSERT_NE(song, nullptr);
    audio->GetMusicPlayer()->Play(song);

    TempFolder dir;
    // Values differ from each other and from the starting 1.0, so swapped or ignored settings
    // would show.
    dir.Write("data/config.xml", "<root type=\"config\" version=\"1\">\n"
                                 "<audio sound=\"0.5\" music=\"0.4\" stereo=\"0\" />\n</root>\n");
    // The options are loaded without a path, so the folder has to be the current one. Being
    // declared after the temp folder, this object is destroyed before it.
    ScopedWorkingDir cwd(dir.Path());
    RecordedDiagnostics diagnostics;
    EXPECT_TRUE(CGameOptions::GetSingleton()->Load());
    // The file's 0.4 arrives at the playing stream as 40, with no further call from the test.
    EXPECT_FLOAT_EQ(song->GetMusic()->getVolume(), 40.0f);
    EXPECT_EQ(audio->GetSoundVolume(), 0.5f);
}

// The library streams music on threads of its own, which must be stopped
// before the process ends.
TEST(CAudioManagerTest, CleanupStopsEverySoundAndSong)
{
    FixtureData::InstallGame();
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    CResourceManager* resources = CResourceManager::GetSingleton();
    CMusic* first = resources->GetMusic("data/music/stroll.wav");
    CMusic* second = resources->GetMusic("data/music/tune.wav");
    audio->GetMusicPlayer()->Play(first);
    // Starting a second song leaves the first fading out, so two streams are running when clean-up
    // begins and both must be stopped.
    audio->GetMusicPlayer()->Play(second);
    audio->GetSoundPlayer()->PlaySound(resources->GetSound("data/sounds/click.wav"));
    // Proves that a sound is playing; otherwise the empty list checked after clean-up would mean
    // nothing.
    ASSERT_EQ(audio->GetSoundPlayer()->GetPlaying().size(), 1u);

    RecordedDiagnostics diagnostics;
    audio->Cleanup();
    // An exact match: stopping the sounds and songs must not print anything besides this line.
    EXPECT_EQ(diagnostics.Text(), "CAudioManager::Cleanup()\n");
    EXPECT_EQ(first->GetMusic()->getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(second->GetMusic()->getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(audio->GetMusicPlayer()->GetCurrent(), nullptr);
    EXPECT_EQ(audio->GetMusicPlayer()->GetPrevious(), nullptr);
    EXPECT_TRUE(audio->GetSoundPlayer()->GetPlaying().empty());
    // The count kept for the group has to fall along with the list of playing sounds.
    EXPECT_EQ(audio->GetSoundPlayer()->GetGroups()[1].count, 0);
}

TEST(CAudioManagerTest, ThePlayersRunWhileTheEngineIsFrozen)
{
    FixtureData::InstallGame();
    std::string printed;
    CAudioManager* audio = StartAudio(printed);
    CResourceManager* resources = CResourceManager::GetSingleton();
    audio->GetMusicPlayer()->Play(resources->GetMusic("data/music/stroll.wav"));
    audio->GetMusicPlayer()->Play(resources->GetMusic("data/music/tune.wav"));
    // The second song begins a fade of 3 seconds, whose remaining time serves as a clock for the
    // music player below.
    ASSERT_EQ(audio->GetMusicPlayer()->GetFade(), 3.0f);

    CGame* game = CGame::GetSingleton();
    game->mFrozen = true;
    // Replaces the real clock, so the result does not depend on how fast the test runs.
    game->SetFrameTimeSource([] { return 0.0501f; });
    game->Update();
    // The players receive 0.05, not the 0.0501 reported: the tolerance is ten times smaller than
    // the difference between them.
    EXPECT_NEAR(audio->GetSoundPlayer()->GetTime(), 0.05f, 1e-5f);
    // The same 0.05 is taken off the fade, 3 - 0.05 = 2.95, though the engine is frozen.
    EXPECT_NEAR(audio->GetMusicPlayer()->GetFade(), 2.95f, 1e-5f);
}
} // namespace
