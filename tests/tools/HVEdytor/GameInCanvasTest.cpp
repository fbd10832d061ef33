/*
 * Checks that the editor leaves the canvas to a running game and gets it back afterwards. Each
 * test opens a copy of a map, sets up a tool or a prompt answer where it needs one, and then
 * switches the logic to "playing" without loading a real game. Keys and mouse events are then sent
 * through the harness, and the frame, the map and the undo list are examined for traces of
 * editing. The logic state, the game flags, the current map and the undo list are singletons
 * shared by the frame and the tests, so the order of setup and game start matters.
 */
#include "CEditorWnd.h"
#include "CGame.h"
#include "CHelpDialog.h"
#include "CMapSizeDlg.h"
#include "Logic/CLogic.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CDisplayable.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>

#include <gdk/gdkkeysyms.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// A game started in the canvas (here only its state: the logic out of
// "editor") has the canvas: its keys and clicks are the game's.
class GameInCanvasTest : public testing::Test
{
protected:
    GameInCanvasTest()
    {
        mHarness.OpenMap(mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml")));
        // The undo list is a singleton; emptied here, it holds only what the test itself causes.
        CActionsList::GetSingleton()->Clear();
    }

    // Looked up on each call, because Open and New replace the current map and a kept pointer
    // would go stale.
    static Map::CMap* Map() { return Map::CMapManager::GetSingleton()->GetCurrentMap(); }
    static CLogic* Logic() { return CLogic::GetSingleton(); }
    CEditorWnd& Frame() { return mHarness.Frame(); }

    // A failed assertion only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void StartGame()
    {
        Logic()->SetState(L"playing", L"set-logic-state");
        // The editor keeps the world frozen, so a game has to release it.
        CGame::GetSingleton()->mFrozen = false;
        ASSERT_TRUE(mHarness.RunFrames(2));
        ASSERT_TRUE(Frame().GameHasCanvas());
    }

    CEditorHarness mHarness;
    TempFolder mTemp;
    // Holds on to mHarness, so it must be declared after it.
    CCanvasClicks mClicks{mHarness};
};

TEST_F(GameInCanvasTest, TheGamesKeysDoNotRunTheFramesItems)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    mHarness.FocusCanvas();
    for (unsigned key : {GDK_KEY_F1, GDK_KEY_F5, GDK_KEY_F6})
    {
        SCOPED_TRACE(key);
        mHarness.PressKey(key);
        EXPECT_EQ(mHarness.StatusText(), "A game has the canvas: File > New or Open returns to the editor");
    }
    // The status text alone would not show that the items stayed idle, so what they would leave
    // behind is checked too.
    EXPECT_EQ(Frame().mHelpDialog, nullptr);
    EXPECT_EQ(Frame().mXmlSourceDialog, nullptr);
    EXPECT_FALSE(Frame().IsGameRunning());
    EXPECT_FALSE(fs::exists("editor_temp_map"));
    EXPECT_EQ(Logic()->GetState(), L"playing");

    // Back in the editor F1 is Help again.
    Frame().ReturnToEditor();
    // Shows that the key does reach the frame, so the missing dialog above was the game's doing.
    mHarness.PressKey(GDK_KEY_F1);
    ASSERT_NE(Frame().mHelpDialog, nullptr);
    EXPECT_TRUE(Frame().mHelpDialog->IsShown());
}

TEST_F(GameInCanvasTest, ClicksOnTheCanvasEditNothingWhileAGameRuns)
{
    // Tool and pixel are chosen while the editor still has the canvas, so the click would place a
    // region if it got through.
    mClicks.SelectTool("Place region");
    const size_t regions = Map()->GetRegions().size();
    const wxPoint pixel = mClicks.PixelOf(6.5f, 5.5f);
    mClicks.MoveTo(pixel);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    mHarness.SendCanvasMouse(wxEVT_LEFT_DOWN, pixel.x, pixel.y);
    mHarness.SendCanvasMouse(wxEVT_LEFT_UP, pixel.x, pixel.y);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(Map()->GetRegions().size(), regions);
    EXPECT_TRUE(CActionsList::GetSingleton()->GetUndoList().empty());
    EXPECT_FALSE(CEditor::GetSingleton()->GetCursor()->GetVisible());
}

// The random brush picks after the designer's clicks, not after the game's:
// a click in the game and the pointer leaving the canvas change no tool.
TEST_F(GameInCanvasTest, TheGamesClicksPickNothingForTheRandomBrush)
{
    // Three doodahs are selected to give the random brush a real choice.
    mClicks.Select(
        Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE,
        {"data/maps/doodahs/bush.png", "data/maps/doodahs/rock.png", "data/maps/doodahs/tree.png"});
    const wxPoint pixel = mClicks.PixelOf(6.5f, 5.5f);
    mClicks.MoveTo(pixel);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // Read after the game has started, so only the clicks below can account for a difference.
    const wxString picked = Frame().mSelectedPath;
    const wxString status = mHarness.StatusText();
    // A new pick may repeat the old one by chance; with even odds among three, five picks would
    // all match only once in 243 runs.
    for (int i = 0; i < 5; ++i)
    {
        mHarness.SendCanvasMouse(wxEVT_LEFT_DOWN, pixel.x, pixel.y);
        mHarness.SendCanvasMouse(wxEVT_LEFT_UP, pixel.x, pixel.y);
        mHarness.SendCanvasMouse(wxEVT_LEAVE_WINDOW, pixel.x, pixel.y);
        ASSERT_TRUE(mHarness.RunFrames(1));
    }
    EXPECT_EQ(Frame().mSelectedPath, picked);
    EXPECT_EQ(mHarness.StatusText(), status);
}

TEST_F(GameInCanvasTest, NewAndOpenEndTheGameAndReturnToTheEditor)
{
    const std::string other = mTemp.Write("other.xml", ReadWholeFile("data/maps/test2.xml"));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // Set so that the check below proves Open clears the pause.
    CGame::GetSingleton()->mPaused = true;
    // The answer is queued first, because the file dialog asks for it while the menu item runs.
    mHarness.Prompts().mFileAnswers.push_back(wxString::FromUTF8(other));
    mHarness.ChooseMenuItem("File", "Open");
    EXPECT_EQ(Logic()->GetState(), L"editor");
    EXPECT_FALSE(Frame().GameHasCanvas());
    EXPECT_TRUE(CGame::GetSingleton()->mFrozen);
    EXPECT_FALSE(CGame::GetSingleton()->mPaused);
    ASSERT_NE(Map(), nullptr);
    EXPECT_EQ(Map()->GetFileName(), other);

    // Open ended the first game, so New needs one of its own to end.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    mHarness.Prompts().mDialogAnswers.push_back(
        [](wxDialog& dialog)
        {
            // The cast relies on the size dialog being the first one New shows.
            CMapSizeDlg& sizes = static_cast<CMapSizeDlg&>(dialog);
            sizes.mWidthSpin->SetValue(6);
            sizes.mHeightSpin->SetValue(4);
            return wxID_OK;
        });
    mHarness.ChooseMenuItem("File", "New");
    EXPECT_EQ(Logic()->GetState(), L"editor");
    ASSERT_NE(Map(), nullptr);
    // The width of 6 can only come from the queued answer, so this is the new map and not the one
    // opened before.
    EXPECT_EQ(Map()->GetWidth(), 6);
    // No question about saving: the game's map holds nothing of the
    // designer's.
    EXPECT_EQ(mHarness.StatusText(), "New map created!");
}
} // namespace
