/*
 * Steps the music player by hand to check playlist loading, song order, shuffling and the
 * three-second cross-fade. The fixture copies two songs under new names and borrows the player
 * from the audio manager; a test then starts a playlist or a single song and calls the frame
 * function. Two clocks are involved: the fade advances by the time passed to a frame, while the
 * end of a song is judged from its stream, which the tests move by seeking or stopping. The
 * current and previous song, the index, the order and the fade show the player's state between
 * frames.
 */
#include "audio/CMusicPlayer.h"

#include "Utils/Random.h"
#include "Utils/StringUtils.h"
#include "audio/CAudioManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

using Audio::CMusicPlayer;
using Audio::Playlist;
using System::Resource::CMusic;
using System::Resource::CResourceManager;

namespace
{
// Short beside a 3-second fade: one step leaves 2.975.
constexpr float kStep = 0.025f;

// Songs of their own in a temp folder: "a", "b" and "c" last 5 s, "short" 2 s.
// Where a song stands in its stream is set by seeking, and frames are stepped
// by hand, so the fades follow the test's clock.
class CMusicPlayerTest : public FixtureGameTest
{
protected:
    void SetUp() override
    {
        // The three copies have the same bytes but paths of their own, so each is a separate song
        // with its own stream and volume. A cross-fade could not be observed with one song shared
        // between them.
        const std::string stroll = ReadWholeFile("data/music/stroll.wav");
        for (const char* name : {"a", "b", "c"})
            dir.Write(std::string(name) + ".wav", stroll);
        dir.Write("short.wav", ReadWholeFile("data/music/tune.wav"));
        RecordedDiagnostics diagnostics;
        player = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
        // A fatal failure in set-up keeps the test body from running, so no test goes on without a
        // device.
        ASSERT_TRUE(player->IsDeviceAvailable());
    }

    // Asking twice for a name gives the same object, and the tests rely on that when they compare
    // the current song with a pointer fetched earlier.
    CMusic* Song(const std::string& name)
    {
        CMusic* song = CResourceManager::GetSingleton()->GetMusic(dir / (name + ".wav"));
        // Not an ASSERT, since those cannot be used in a function that returns a value. A null
        // song is recorded as a failure and still returned.
        EXPECT_NE(song, nullptr) << name;
        return song;
    }

    // Builds a playlist directly, so the playing tests do not depend on the file loader.
    Playlist Songs(std::initializer_list<const char*> names, bool random = false)
    {
        Playlist playlist;
        for (const char* name : names)
            playlist.songs.emplace_back(Song(name));
        playlist.random = random;
        return playlist;
    }

    std::wstring WritePlaylist(const std::string& file, const std::string& text)
    {
        return StringToWString(dir.Write(file, text));
    }

    // Puts the current song `remaining` seconds before its end and steps a frame.
    void FrameNearEnd(float remaining)
    {
        sf::Music& music = *player->GetCurrent()->GetMusic();
        // Needs a current song. With 2.9 seconds remaining, a song of 5 seconds is moved to 2.1.
        // The step that follows is passed to the player and does not move the stream.
        music.setPlayingOffset(music.getDuration() - sf::seconds(remaining));
        player->FrameStarted(kStep);
    }

    // A song that has played to its end is stopped, as the library leaves
    // it; the player sees nothing else of it.
    static void PlayToTheEnd(CMusic* song) { song->GetMusic()->stop(); }

    // On the library's scale of 0 to 100, while the player's own volume runs from 0 to 1.
    static float Volume(CMusic* song) { return song->GetMusic()->getVolume(); }
    static sf::SoundSource::Status Status(CMusic* song) { return song->GetMusic()->getStatus(); }

    TempFolder dir;
    // Borrowed from the audio manager, so the fixture does not delete it.
    CMusicPlayer* player = nullptr;
};

TEST_F(CMusicPlayerTest, LoadPlaylistReadsSongsAndReportsBrokenFiles)
{
    struct Case
    {
        const char* name;
        const char* text; // null: no file
        bool loaded;
        size_t songs;
        bool random;
        // Only a part of the output, since the full messages go on after it.
        const char* printed;
    };
    const std::string a = dir / "a.wav";
    const std::string b = dir / "b.wav";
    // The middle song does not exist. It is left out and the list still loads, with the two others
    // in their order.
    const std::string good = "<root type=\"playlist\" random=\"true\">\n<song name=\"" + a +
                             "\" />\n<song name=\"missing.ogg\" />\n<song name=\"" + b + "\" />\n</root>\n";
    const std::string inOrder = "<root type=\"playlist\" random=\"yes\"><song name=\"" + a + "\" /></root>";
    // Only "true" turns on random play; "yes" does not. The wrong type is refused, yet random is
    // already set by then, so a caller must go by the return value and not by the fields. A list
    // in which no song can be found counts as not loaded.
    const Case cases[] = {
        {"good", good.c_str(), true, 2, true, ""},
        {"in order", inOrder.c_str(), true, 1, false, ""},
        {"missing", nullptr, false, 0, false, "ERROR while reading file"},
        {"not xml", "<root type=\"playlist\"><song", false, 0, false, "ERROR while reading file"},
        {"no root", "<playlist type=\"playlist\" />", false, 0, false,
         "warning: CMusicPlayer::LoadPlaylist - "},
        {"wrong type", "<root type=\"music\" random=\"true\" />", false, 0, true,
         "warning: CMusicPlayer::LoadPlaylist - "},
        {"no songs found", "<root type=\"playlist\"><song name=\"none.ogg\" /></root>", false, 0, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::wstring path =
            c.text ? WritePlaylist(std::string(c.name) + ".xml", c.text) : StringToWString(dir / "none.xml");
        Playlist playlist;
        playlist.songs.emplace_back(Song("c")); // whatever was in it goes
        RecordedDiagnostics diagnostics;
        EXPECT_EQ(player->LoadPlaylist(playlist, path), c.loaded);
        const std::string printed = diagnostics.Text();
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        // The list held one song beforehand, so 0 in the failing cases shows that it is emptied
        // even when loading fails.
        EXPECT_EQ(playlist.songs.size(), c.songs);
        EXPECT_EQ(playlist.random, c.random);
    }
}

TEST_F(CMusicPlayerTest, TheGamesPlaylistLoadsInFileOrder)
{
    Playlist playlist;
    ASSERT_TRUE(player->LoadPlaylist(playlist, L"data/music/main-menu.xml"));
    ASSERT_EQ(playlist.songs.size(), 2u);
    EXPECT_FALSE(playlist.random);
    EXPECT_EQ(playlist.songs[0]->GetName(), "data/music/tune.wav");
    EXPECT_EQ(playlist.songs[1]->GetName(), "data/music/stroll.wav");
}

TEST_F(CMusicPlayerTest, PlaysInFileOrderAndCrossFades)
{
    // A volume below 1 shows that fades scale to the chosen volume and not to full loudness.
    player->SetVolume(0.8f);
    CMusic* a = Song("a");
    CMusic* b = Song("b");
    CMusic* c = Song("c");
    player->UsePlaylist(Songs({"a", "b", "c"}));
    ASSERT_EQ(player->GetCurrent(), a);
    EXPECT_EQ(player->GetPrevious(), nullptr);
    // The first song has nothing to replace, so it starts at its volume without a fade.
    EXPECT_EQ(player->GetFade(), 0.0f);
    EXPECT_FLOAT_EQ(Volume(a), 80.0f);
    EXPECT_EQ(Status(a), sf::SoundSource::Playing);

    player->FrameStarted(kStep); // 5 s left: nothing changes
    EXPECT_EQ(player->GetCurrent(), a);

    // Just inside the 3 seconds before the end at which the next song takes over.
    FrameNearEnd(2.9f);
    ASSERT_EQ(player->GetCurrent(), b);
    EXPECT_EQ(player->GetPrevious(), a);
    EXPECT_EQ(player->GetIndex(), 1);
    // The fade began with the switch and ran one step.
    const std::vector<float> steps = {0.0f, 1.0f, 1.5f};
    float fade = 3.0f - kStep;
    // The fade goes 2.975, 1.975, 0.475. The first step of 0 looks at the state right after the
    // switch.
    for (float step : steps)
    {
        player->FrameStarted(step);
        fade -= step;
        SCOPED_TRACE(fade);
        EXPECT_NEAR(player->GetFade(), fade, 1e-5f);
        // The two volumes add up to 80 throughout: at 1.975 the old song has about 52.7 and the
        // new one about 27.3.
        EXPECT_NEAR(Volume(a), fade * 0.8f / 3.0f * 100.0f, 1e-3f);
        EXPECT_NEAR(Volume(b), (1.0f - fade / 3.0f) * 80.0f, 1e-3f);
        EXPECT_EQ(Status(a), sf::SoundSource::Playing);
    }
    // More than the 0.475 left, so the fade must stop at 0 and not go negative. Only now is the
    // old song stopped and forgotten.
    player->FrameStarted(1.0f);
    EXPECT_EQ(player->GetFade(), 0.0f);
    EXPECT_FLOAT_EQ(Volume(b), 80.0f);
    EXPECT_EQ(Status(a), sf::SoundSource::Stopped);
    EXPECT_EQ(player->GetPrevious(), nullptr);
    EXPECT_EQ(Status(b), sf::SoundSource::Playing);

    // On to the end of the list and round to its start, in file order.
    FrameNearEnd(2.0f);
    EXPECT_EQ(player->GetCurrent(), c);
    // Comes while the fade from b to c has barely begun. The player keeps one previous song, so b
    // has to be stopped to make room for c.
    FrameNearEnd(2.0f);
    EXPECT_EQ(player->GetCurrent(), a);
    EXPECT_EQ(player->GetIndex(), 0);
    EXPECT_EQ(player->GetOrder(), (std::vector<int>{0, 1, 2}));
    // The song cut off mid-fade stopped; the one fading out now is c.
    EXPECT_EQ(Status(b), sf::SoundSource::Stopped);
    EXPECT_EQ(player->GetPrevious(), c);
}

TEST_F(CMusicPlayerTest, AShuffledPlaylistPlaysEverySongOnceAndReshufflesAtTheWrap)
{
    // Find a seed whose second shuffle differs from the first, and work out
    // what the engine's generator gives for it.
    uint32_t seed = 1;
    std::vector<int> first;
    std::vector<int> second;
    for (;; ++seed)
    {
        EngineSeedRand(seed);
        first = {0, 1, 2};
        RandomShuffle(first.begin(), first.end());
        // Starts from the first result, not from 0, 1, 2: the player reshuffles the order it
        // already has, and the prediction must do the same.
        second = first;
        RandomShuffle(second.begin(), second.end());
        // With two equal shuffles the test could not tell a reshuffle from an unchanged order.
        if (second != first)
            break;
    }
    const std::vector<CMusic*> songs = {Song("a"), Song("b"), Song("c")};
    // Back to the chosen seed right before the playlist starts, so that the player draws the same
    // numbers as the prediction. The songs are loaded before this.
    EngineSeedRand(seed);
    player->UsePlaylist(Songs({"a", "b", "c"}, true));
    EXPECT_TRUE(player->IsRandom());
    EXPECT_EQ(player->GetOrder(), first);

    std::vector<CMusic*> played = {player->GetCurrent()};
    // Five switches and the starting song make six, which is two full passes through three songs.
    for (int i = 0; i < 5; ++i)
    {
        FrameNearEnd(2.0f);
        played.push_back(player->GetCurrent());
    }
    std::vector<CMusic*> expected;
    for (const std::vector<int>* order : {&first, &second})
        for (int i : *order)
            expected.push_back(songs[i]);
    EXPECT_EQ(played, expected);
    EXPECT_EQ(player->GetOrder(), second);
}

TEST_F(CMusicPlayerTest, AOneSongPlaylistRestartsWithoutAFade)
{
    CMusic* a = Song("a");
    player->UsePlaylist(Songs({"a"}));
    player->FrameStarted(1.0f);
    // The next song in a list of one is the song itself, and fading it against itself would make
    // no sense.
    FrameNearEnd(2.9f);
    EXPECT_EQ(player->GetCurrent(), a);
    EXPECT_EQ(player->GetPrevious(), nullptr);
    EXPECT_EQ(player->GetFade(), 0.0f);
    EXPECT_FLOAT_EQ(Volume(a), 100.0f);
    EXPECT_EQ(Status(a), sf::SoundSource::Playing);
    // Seeking had put it at 2.1 seconds, so less than 1 means that it began again.
    EXPECT_LT(a->GetMusic()->getPlayingOffset().asSeconds(), 1.0f);
}

TEST_F(CMusicPlayerTest, ASecondPlaylistFadesInOverTheFirst)
{
    CMusic* a = Song("a");
    CMusic* b = Song("b");
    player->UsePlaylist(Songs({"a"}));
    player->UsePlaylist(Songs({"b", "c"}));
    EXPECT_EQ(player->GetCurrent(), b);
    EXPECT_EQ(player->GetPrevious(), a);
    EXPECT_EQ(player->GetFade(), 3.0f);
    EXPECT_EQ(Volume(b), 0.0f);
    // Three steps of a second use up the fade. The status is read before each step, so the old
    // song must still play until the last one.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Status(a), sf::SoundSource::Playing);
        player->FrameStarted(1.0f);
    }
    EXPECT_EQ(Status(a), sf::SoundSource::Stopped);
    EXPECT_FLOAT_EQ(Volume(b), 100.0f);
}

TEST_F(CMusicPlayerTest, ReplayingTheCurrentSongDuringACrossFadeEndsTheFade)
{
    CMusic* a = Song("a");
    CMusic* b = Song("b");
    player->Play(a);
    player->Play(b);
    player->FrameStarted(1.0f);
    ASSERT_EQ(player->GetPrevious(), a);

    // Must not count as a switch: b would become the previous song as well as the current one and
    // be stopped when its own fade ended.
    player->Play(b);
    EXPECT_EQ(Status(a), sf::SoundSource::Stopped);
    EXPECT_EQ(player->GetPrevious(), nullptr);
    EXPECT_EQ(player->GetFade(), 0.0f);
    EXPECT_FLOAT_EQ(Volume(b), 100.0f);
    // Four seconds outlast any fade, so a leftover one would have silenced or stopped b by now.
    for (int i = 0; i < 4; ++i)
        player->FrameStarted(1.0f);
    EXPECT_EQ(player->GetCurrent(), b);
    EXPECT_EQ(Status(b), sf::SoundSource::Playing);
    EXPECT_FLOAT_EQ(Volume(b), 100.0f);

    // A later switch fades out the song really playing.
    player->Play(a);
    EXPECT_EQ(player->GetPrevious(), b);
    EXPECT_EQ(Status(b), sf::SoundSource::Playing);
    EXPECT_EQ(player->GetFade(), 3.0f);
}

TEST_F(CMusicPlayerTest, ASongOfThreeSecondsOrLessRunsToItsEnd)
{
    CMusic* shortSong = Song("short");
    CMusic* a = Song("a");
    player->UsePlaylist(Songs({"short", "a"}));
    // One of its 2 seconds is left. The song is within 3 seconds of its end from the very start,
    // so the usual rule would skip it in its first frame.
    shortSong->GetMusic()->setPlayingOffset(sf::seconds(1.0f));
    for (int i = 0; i < 10; ++i)
        player->FrameStarted(kStep);
    EXPECT_EQ(player->GetCurrent(), shortSong);
    // Still at 1 second or beyond, so it was not restarted either.
    EXPECT_GE(shortSong->GetMusic()->getPlayingOffset().asSeconds(), 1.0f);

    // At its end the next song starts at full volume: nothing is left to fade.
    PlayToTheEnd(shortSong);
    player->FrameStarted(kStep);
    EXPECT_EQ(player->GetCurrent(), a);
    EXPECT_EQ(player->GetPrevious(), nullptr);
    EXPECT_EQ(player->GetFade(), 0.0f);
    EXPECT_FLOAT_EQ(Volume(a), 100.0f);

    // Alone in its playlist it starts again once it has ended.
    player->UsePlaylist(Songs({"short"}));
    // Finishes the fade from a to the short song first, so that the end of the song is all that
    // the next frame has to handle.
    player->FrameStarted(3.0f);
    PlayToTheEnd(shortSong);
    player->FrameStarted(kStep);
    EXPECT_EQ(player->GetCurrent(), shortSong);
    EXPECT_EQ(Status(shortSong), sf::SoundSource::Playing);
    EXPECT_LT(shortSong->GetMusic()->getPlayingOffset().asSeconds(), 1.0f);
}

TEST_F(CMusicPlayerTest, ASongPlayedOutsideAPlaylistJustEnds)
{
    CMusic* a = Song("a");
    player->UsePlaylist(Playlist());
    EXPECT_EQ(player->GetCurrent(), nullptr);
    // Playing null is accepted and leaves no current song.
    player->Play(nullptr);
    EXPECT_EQ(player->GetCurrent(), nullptr);
    player->Play(a);
    // With an empty playlist there is no next song, so coming near the end changes nothing and the
    // song stays current.
    FrameNearEnd(2.0f);
    FrameNearEnd(0.5f);
    EXPECT_EQ(player->GetCurrent(), a);
    EXPECT_EQ(player->GetIndex(), 0);
}
} // namespace
