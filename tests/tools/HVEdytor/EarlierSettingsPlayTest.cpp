// A player who saved settings with an earlier build plays the sample game in
// the editor's canvas. That build wrote lock="0.1" on every sequence key into
// user/config.xml, which has the shipped defaults' version and so wins: the
// second J of a quick "J J" was dropped again. The settings still count,
// the user's own scheme and key among them, and every quick pair slashes.
#include "CGameOptions.h"
#include "Logic/Abilities/CAbility.h"
#include "input/CBindManager.h"
#include "support/CapturedStderr.h"
#include "support/FixtureData.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The earlier build's file is the user's before the engine reads its
// configuration, as the frame starts it.
struct EarlierUserSettings
{
    EarlierUserSettings()
    {
        std::filesystem::create_directories("user");
        std::filesystem::copy_file(FixtureData::Path("config/earlier-build-user.xml"), "user/config.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

class EarlierSettingsPlayTest : public testing::Test
{
protected:
    EarlierSettingsPlayTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    EarlierUserSettings mSettings;
    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

TEST_F(EarlierSettingsPlayTest, QuickPairsOfTheFirstSequenceKeySlash)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    const CGameOptions* options = CGameOptions::GetSingleton();
    EXPECT_EQ(options->GetSoundVolume(), 0.5f);
    EXPECT_EQ(options->GetMusicVolume(), 0.25f);
    EXPECT_EQ(options->GetControls(0), "Custom");
    const System::Input::CBindManager* binds = System::Input::CBindManager::GetActualBindManager(0);
    ASSERT_NE(binds, nullptr);
    ASSERT_EQ(binds->GetActionKey("AbiX-0"), 'u') << "the user's own key";

    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    for (int pair = 0; pair < 3; ++pair)
    {
        SCOPED_TRACE("pair " + std::to_string(pair));
        ASSERT_TRUE(mHarness.RunUntil(CCanvasPlayer::ReadyToAct));
        const CAbility* used = mPlayer.AbilityStartedBy([this] { mPlayer.TapTwice("AbiX-0"); });
        ASSERT_NE(used, nullptr) << "no slash";
        EXPECT_EQ(used->mDisplayName, L"Slash");
    }
    // Long enough for a lone first tap to have timed out.
    ASSERT_TRUE(mHarness.RunFrames(30));
    EXPECT_EQ(LostSequences(captured), std::vector<std::string>());
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
