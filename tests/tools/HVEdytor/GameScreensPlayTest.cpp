// What a player meets on the screens around the sample game in the editor's
// canvas, played by keys and clicks as the canvas receives them: a new game
// begun by its script over the pause menu leaves the screens as one begun by
// "start-new-game" does, and a key-binding screen left open over a game goes
// with the game when File > New takes the canvas back.
#include "CEditorWnd.h"
#include "CGame.h"
#include "CMapSizeDlg.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "console/CConsole.h"
#include "editor/CEditor.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <set>
#include <string>
#include <vector>

namespace
{
class GameScreensPlayTest : public testing::Test
{
protected:
    GameScreensPlayTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    static CLogic* Logic() { return CLogic::GetSingleton(); }

    // Escape in play: the pause menu over the stopped game.
    void Pause()
    {
        mHarness.PressKey(GDK_KEY_Escape);
        ASSERT_TRUE(mHarness.RunFrames(2));
        ASSERT_EQ(Logic()->GetState(), L"pause-menu");
        ASSERT_EQ(mHarness.VisibleScreens().count("pause-menu"), 1u);
    }

    // The console closed again, slid out of the way, and the game's frames
    // run.
    void ConsoleGone()
    {
        ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mConsoleOpen; }));
        ASSERT_TRUE(mHarness.RunFrames(3));
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

// A game of one or two players begun over the pause menu, by
// "start-new-game" with the script or by "exec" of the script itself: the
// menu goes, the HUDs of the new game's players show and no other, and the
// game runs.
TEST_F(GameScreensPlayTest, ANewGameByItsScriptFromThePauseMenuLeavesTheScreensAsStartNewGameDoes)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    const struct
    {
        const char* script;
        std::set<std::string> huds;
    } games[] = {{"new-game-hs", {"pl0-hud", "pl1-hud"}}, {"new-game", {"pl0-hud"}}};
    for (const auto& game : games)
    {
        std::set<std::string> byStart;
        for (const std::string road : {"start-new-game ", "exec "})
        {
            SCOPED_TRACE(road + game.script);
            ASSERT_NO_FATAL_FAILURE(Pause());
            ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole(road + game.script));
            ASSERT_NO_FATAL_FAILURE(ConsoleGone());
            EXPECT_EQ(Logic()->GetState(), L"playing");
            EXPECT_FALSE(Logic()->mMenuScreens.IsShowing());
            EXPECT_TRUE(Logic()->mMenuScreens.mHistory.empty());
            EXPECT_FALSE(CGame::GetSingleton()->mPaused);
            const std::set<std::string> shown = mHarness.VisibleScreens();
            for (const char* hud : {"pl0-hud", "pl1-hud"})
                EXPECT_EQ(shown.count(hud), game.huds.count(hud)) << hud;
            if (byStart.empty())
                byStart = shown;
            else
                EXPECT_EQ(shown, byStart) << "the screens of start-new-game";
            // The key that closed the console lets the world run.
            EXPECT_FALSE(CGame::GetSingleton()->mFrozen);
        }
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// Options > Define left open over a game when File > New (Ctrl+N) takes the
// canvas back: the binding screen goes with every other menu, the new map
// takes the clicks of the tool in hand, and Escape opens the console.
TEST_F(GameScreensPlayTest, TheKeyBindingScreenGoesWithTheGameWhenNewTakesTheCanvas)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(Pause());
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("pause-menu", "options-button"));
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("options", "binding-btn0"));
    ASSERT_EQ(mHarness.VisibleScreens().count("binding-options0"), 1u);

    mHarness.Prompts().mDialogAnswers.push_back(
        [](wxDialog& dialog)
        {
            CMapSizeDlg& sizes = static_cast<CMapSizeDlg&>(dialog);
            sizes.mWidthSpin->SetValue(12);
            sizes.mHeightSpin->SetValue(8);
            return wxID_OK;
        });
    mHarness.PressKey(GDK_KEY_n, GDK_CONTROL_MASK);
    ASSERT_TRUE(mHarness.RunFrames(3));
    ASSERT_EQ(mHarness.StatusText(), "New map created!");
    ASSERT_EQ(Logic()->GetState(), L"editor");
    EXPECT_EQ(mHarness.VisibleScreens().count("binding-options0"), 0u);
    EXPECT_FALSE(Logic()->mMenuScreens.IsShowing());
    EXPECT_FALSE(CEditor::IsCovered());

    // A region placed where the designer clicks.
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    ASSERT_NE(map, nullptr);
    const size_t regions = map->GetRegions().size();
    CCanvasClicks clicks(mHarness);
    clicks.SelectTool("Place region");
    mHarness.FocusCanvas();
    clicks.Click(3.5f, 3.5f);
    EXPECT_EQ(map->GetRegions().size(), regions + 1);

    mHarness.PressKey(GDK_KEY_Escape);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_TRUE(CConsole::GetSingleton()->IsShown());
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
