#include "audio/CSoundPlayer.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "audio/CAudioManager.h"
#include "resourcemanager/CResourceManager.h"
#include "support/FixtureData.h"
#include "support/RecordedDiagnostics.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <string>

using Audio::CSoundPlayer;
using System::Resource::CResourceManager;
using System::Resource::CSound;

namespace
{
// Groups: "empty" (10) is always first; a repeated name is found at its first
// place; "twice.wav" is listed twice and keeps its last groups.
const char* const kDescription = "<root>\n"
                                 "  <group name=\"gui\" playedSoundsLimit=\"2\" />\n"
                                 "  <group name=\"silent\" playedSoundsLimit=\"0\" />\n"
                                 "  <group name=\"gui\" playedSoundsLimit=\"7\" />\n"
                                 "  <group name=\"nolimit\" />\n"
                                 "  <sound path=\"data/sounds/limited.wav\" groups=\"gui\" />\n"
                                 "  <sound path=\"data/sounds/never.wav\" groups=\"gui silent\" />\n"
                                 "  <sound path=\"data/sounds/free.wav\" groups=\"\" />\n"
                                 "  <sound path=\"data/sounds/stray.wav\" groups=\"nosuch\" />\n"
                                 "  <sound path=\"data/sounds/twice.wav\" groups=\"silent\" />\n"
                                 "  <sound path=\"data/sounds/twice.wav\" groups=\"gui\" />\n"
                                 "</root>\n";

const char* const kSoundNames[] = {"limited", "never", "free", "stray", "twice", "unlisted"};

// A working folder of its own with the description above and copies of the
// click sound under every name it uses.
class CSoundPlayerTest : public FixtureGameTest
{
protected:
    void SetUp() override
    {
        const std::string click = ReadWholeFile("data/sounds/click.wav");
        for (const char* name : kSoundNames)
            dir.Write(std::string("data/sounds/") + name + ".wav", click);
        dir.Write("data/sounds/sounds-desc.xml", kDescription);
        cwd = std::make_unique<ScopedWorkingDir>(dir.Path());
        RecordedDiagnostics diagnostics;
        player = Audio::CAudioManager::GetSingleton()->GetSoundPlayer();
    }

    CSound* Sound(const std::string& name)
    {
        CSound* sound = CResourceManager::GetSingleton()->GetSound("data/sounds/" + name + ".wav");
        EXPECT_NE(sound, nullptr) << name;
        return sound;
    }

    // A sound that has played to its end is stopped, as the library leaves
    // it; the player sees nothing else of it.
    static void PlayToTheEnd(const CSoundPlayer::PlayingSound& playing) { playing.sound->stop(); }

    // Every sound plays to its end; the next frame retires them all.
    void Drain()
    {
        for (const CSoundPlayer::PlayingSound& playing : player->GetPlaying())
            PlayToTheEnd(playing);
        player->FrameStarted(0.025f);
        ASSERT_TRUE(player->GetPlaying().empty());
        for (const CSoundPlayer::SoundGroup& group : player->GetGroups())
            EXPECT_EQ(group.count, 0) << group.name;
    }

    TempFolder dir;
    std::unique_ptr<ScopedWorkingDir> cwd;
    CSoundPlayer* player = nullptr;
};

TEST_F(CSoundPlayerTest, ReadsGroupsAfterTheEmptyGroup)
{
    ASSERT_TRUE(player->IsDeviceAvailable());
    const std::vector<CSoundPlayer::SoundGroup>& groups = player->GetGroups();
    ASSERT_EQ(groups.size(), 5u);
    const std::pair<const char*, int> expected[] = {
        {"empty", 10}, {"gui", 2}, {"silent", 0}, {"gui", 7}, {"nolimit", 0}};
    for (size_t i = 0; i < groups.size(); ++i)
    {
        EXPECT_EQ(groups[i].name, expected[i].first);
        EXPECT_EQ(groups[i].limit, expected[i].second);
        EXPECT_EQ(groups[i].count, 0);
    }
    EXPECT_EQ(player->FindGroup("gui"), 1);
    EXPECT_EQ(player->FindGroup("silent"), 2);
    EXPECT_EQ(player->FindGroup("nosuch"), 0);
    EXPECT_EQ(player->FindGroup(""), 0);
}

TEST_F(CSoundPlayerTest, GroupLimitsCapQuickPlays)
{
    struct Case
    {
        const char* sound; // null: no resource at all
        int plays;
        size_t playing;
        int empty; // count of group 0 afterwards
        int gui;   // count of group 1 afterwards
    };
    const Case cases[] = {
        {"limited", 3, 2, 0, 2},  // the third play of a group of two is dropped
        {"never", 2, 0, 0, 0},    // a full group ("silent", limit 0) stops it even if "gui" has room
        {"free", 12, 12, 0, 0},   // no groups: never limited
        {"stray", 11, 10, 10, 0}, // an unknown group counts as "empty", limit 10
        {"twice", 3, 2, 0, 2},    // the last listing wins: "gui", not "silent"
        {"unlisted", 2, 0, 0, 0}, // not in the description: never plays
        {nullptr, 1, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sound ? c.sound : "null");
        CSound* sound = c.sound ? Sound(c.sound) : nullptr;
        for (int i = 0; i < c.plays; ++i)
            player->PlaySound(sound, 0.0f, 0.0f);
        EXPECT_EQ(player->GetPlaying().size(), c.playing);
        EXPECT_EQ(player->GetGroups()[0].count, c.empty);
        EXPECT_EQ(player->GetGroups()[1].count, c.gui);
        for (const CSoundPlayer::PlayingSound& playing : player->GetPlaying())
            EXPECT_EQ(playing.sound->getPitch(), 1.0f);
        Drain();
    }
}

TEST_F(CSoundPlayerTest, AFinishedSoundMakesRoomAfterAFrame)
{
    CSound* sound = Sound("limited");
    player->FrameStarted(1.5f);
    player->PlaySound(sound, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(sound->mLastPlayed, 1.5f);
    player->FrameStarted(0.5f);
    player->PlaySound(sound, 0.0f, 0.0f);
    player->PlaySound(sound, 0.0f, 0.0f);
    ASSERT_EQ(player->GetPlaying().size(), 2u);
    EXPECT_FLOAT_EQ(sound->mLastPlayed, 2.0f);

    // Finished but not yet retired: the group is still full.
    PlayToTheEnd(player->GetPlaying()[0]);
    player->PlaySound(sound, 0.0f, 0.0f);
    EXPECT_EQ(player->GetPlaying().size(), 2u);

    Drain();
    player->PlaySound(sound, 0.0f, 0.0f);
    EXPECT_EQ(player->GetPlaying().size(), 1u);
    EXPECT_EQ(player->GetGroups()[1].count, 1);
}

TEST_F(CSoundPlayerTest, VolumeAndPositionFollowTheDistanceFromTheView)
{
    // The view centre (the camera's position) at (10, 5) tiles.
    sf::RenderWindow window(sf::VideoMode(128, 96), "audio");
    window.setView(sf::View(sf::Vector2f(640.0f, 320.0f), sf::Vector2f(128.0f, 96.0f)));
    CGame::GetSingleton()->mWindow = &window;
    EXPECT_EQ(CSoundPlayer::GetListenerPosition(), sf::Vector2f(640.0f, 320.0f));
    RecordedDiagnostics diagnostics;
    CGameOptions* options = CGameOptions::GetSingleton();
    player->SetVolume(0.5f);

    struct Case
    {
        bool stereo;
        float x, y;
        float volume;
        sf::Vector3f position;
    };
    const Case cases[] = {
        {false, 10.0f, 5.0f, 50.0f, {0, 0, 0}},
        {false, 1010.0f, 5.0f, 25.0f, {0, 0, 0}},         // 1000 tiles away: half the volume
        {false, 310.0f, 405.0f, 50.0f / 1.5f, {0, 0, 0}}, // 500 tiles away on a slant
        {true, 13.0f, 1.0f, 50.0f, {0.6f, -0.8f, 0}},
        {true, 1010.0f, 5.0f, 50.0f, {200.0f, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stereo << " " << c.x << " " << c.y);
        options->SetStereo(c.stereo);
        player->PlaySound(Sound("free"), c.x, c.y);
        ASSERT_EQ(player->GetPlaying().size(), 1u);
        const sf::Sound& sound = *player->GetPlaying()[0].sound;
        EXPECT_NEAR(sound.getVolume(), c.volume, 1e-3f);
        EXPECT_NEAR(sound.getPosition().x, c.position.x, 1e-4f);
        EXPECT_NEAR(sound.getPosition().y, c.position.y, 1e-4f);
        EXPECT_EQ(sound.getPosition().z, 0.0f);
        EXPECT_FALSE(sound.isRelativeToListener());
        Drain();
    }
    CGame::GetSingleton()->mWindow = nullptr;
    EXPECT_EQ(CSoundPlayer::GetListenerPosition(), sf::Vector2f(0.0f, 0.0f));
}

TEST(CSoundPlayerDescriptionTest, AMissingDescriptionLeavesOnlyTheEmptyGroup)
{
    FixtureData::InstallGame();
    TempFolder dir;
    dir.Write("data/sounds/click.wav", ReadWholeFile("data/sounds/click.wav"));
    ScopedWorkingDir cwd(dir.Path());
    RecordedDiagnostics diagnostics;
    CSoundPlayer* player = Audio::CAudioManager::GetSingleton()->GetSoundPlayer();
    const std::string printed = diagnostics.Text();
    EXPECT_NE(printed.find("ERROR while reading file data/sounds/sounds-desc.xml"), std::string::npos)
        << printed;
    ASSERT_EQ(player->GetGroups().size(), 1u);
    EXPECT_EQ(player->GetGroups()[0].name, "empty");
    player->PlaySound(CResourceManager::GetSingleton()->GetSound("data/sounds/click.wav"), 0.0f, 0.0f);
    EXPECT_TRUE(player->GetPlaying().empty());
}

TEST(CSoundPlayerDescriptionTest, TheGamesDescriptionLimitsTheClick)
{
    FixtureData::InstallGame();
    CSoundPlayer* player = Audio::CAudioManager::GetSingleton()->GetSoundPlayer();
    ASSERT_EQ(player->GetGroups().size(), 2u);
    CSound* click = CResourceManager::GetSingleton()->GetSound("data/sounds/click.wav");
    for (int i = 0; i < 3; ++i)
        player->PlaySound(click);
    EXPECT_EQ(player->GetPlaying().size(), static_cast<size_t>(player->GetGroups()[1].limit));
}
} // namespace
