// The keyboard after a dialog over the canvas: every dialog of the frame
// gives it back to the canvas, so the editor's keys and the console's typing
// never reach a palette tree.

#include "CEditorWnd.h"
#include "CHelpDialog.h"
#include "CMapSizeDlg.h"
#include "CSFMLWnd.h"
#include "CXmlSourceDialog.h"
#include "Map/CMap.h"
#include "console/CConsole.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/treectrl.h>
#include <wx/utils.h>

#include <gdk/gdk.h>

#include <functional>
#include <string>

namespace
{
const char* const kTile = "data/maps/themes/test/water.png";
// Typed at the console; the tiles tree's type-ahead would take it for
// another tile (stone.png).
const char* const kTyped = "stone";

class CEditorWndDialogFocusTest : public testing::Test
{
protected:
    CEditorWndDialogFocusTest()
    {
        mLevel = mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml"));
        mHarness.OpenMap(mLevel);
        mHarness.SelectTreeItems(Frame().tilesTree, {kTile});
        // A dialog comes up over the mouse: the canvas reports the mouse
        // leaving it, which hands the keyboard to the page's tree.
        mHarness.Prompts().mWhileShown = [this] { MouseLeavesTheCanvas(); };
    }

    CEditorWnd& Frame() { return mHarness.Frame(); }
    CRecordingPrompts& Prompts() { return mHarness.Prompts(); }
    void MouseLeavesTheCanvas() { mHarness.SendCanvasMouse(wxEVT_LEAVE_WINDOW); }
    wxString SelectedTile()
    {
        const wxTreeItemId item = Frame().tilesTree->GetSelection();
        return item.IsOk() ? Frame().tilesTree->GetItemText(item) : wxString();
    }

    // F11 opens the console and the letters typed are its input; the tree
    // keeps its tile.
    void ExpectKeysReachTheCanvas()
    {
        EXPECT_TRUE(mHarness.HasFocusInFrame(Frame().mCanvas));
        CConsole* console = CConsole::GetSingleton();
        console->SetInput(L"");
        mHarness.PressKey(GDK_KEY_F11);
        ASSERT_TRUE(mHarness.RunFrames(1));
        EXPECT_TRUE(console->IsShown());
        for (const char* c = kTyped; *c; ++c)
            mHarness.PressKey(gdk_unicode_to_keyval(static_cast<guint32>(*c)));
        ASSERT_TRUE(mHarness.RunFrames(2));
        EXPECT_EQ(console->GetInput(), L"stone");
        console->SetInput(L"");
        mHarness.PressKey(GDK_KEY_F11);
        ASSERT_TRUE(mHarness.RunFrames(2));
        EXPECT_FALSE(console->IsShown());
        EXPECT_EQ(SelectedTile(), "water.png");
        EXPECT_EQ(Frame().mSelectedPath, kTile);
    }

    CEditorHarness mHarness;
    TempFolder mTemp;
    std::string mLevel;
};
} // namespace

// With the mouse over the canvas, each dialog is opened and closed; the
// canvas then has the keyboard again.
TEST_F(CEditorWndDialogFocusTest, TheCanvasHasTheKeyboardAgainAfterEveryDialog)
{
    const auto answerMapSize = [](int answer) { return [answer](wxDialog&) { return answer; }; };
    struct Case
    {
        const char* name;
        // Whether it goes through the prompts: the modeless windows do not.
        bool prompted;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"New, its question and the map size", true,
         [&]
         {
             ASSERT_TRUE(MapTest::Current()->SetTile(0, 0, "da"));
             Prompts().mMessageAnswers.push_back(wxNO);
             Prompts().mDialogAnswers.push_back(answerMapSize(wxID_OK));
             mHarness.ChooseMenuItem("File", "New");
             EXPECT_EQ(mHarness.StatusText(), "New map created!");
         }},
        {"Open", true,
         [&]
         {
             Prompts().mFileAnswers.push_back(wxString::FromUTF8(mLevel));
             mHarness.ChooseMenuItem("File", "Open");
         }},
        {"Save as", true,
         [&]
         {
             Prompts().mFileAnswers.push_back(wxString::FromUTF8(mTemp / "copy.xml"));
             mHarness.ChooseMenuItem("File", "Save as...");
             EXPECT_TRUE(mTemp.Exists("copy.xml"));
         }},
        {"Resize map, its warning and the map size", true,
         [&]
         {
             Prompts().mDialogAnswers.push_back(answerMapSize(wxID_CANCEL));
             mHarness.ChooseMenuItem("Edit", "Resize map");
         }},
        {"a message box", true, [&] { mHarness.ChooseMenuItem("Other", "About"); }},
        {"XML source", false,
         [&]
         {
             mHarness.ChooseMenuItem("Edit", "Show XML Source");
             CXmlSourceDialog* source = Frame().mXmlSourceDialog;
             ASSERT_NE(source, nullptr);
             ASSERT_TRUE(mHarness.RunUntilMapped(source));
             MouseLeavesTheCanvas();
             source->Close();
             ASSERT_TRUE(mHarness.RunFrames(2));
             EXPECT_FALSE(source->IsShown());
         }},
        {"Help", false,
         [&]
         {
             mHarness.ChooseMenuItem("Other", "Help");
             CHelpDialog* help = Frame().mHelpDialog;
             ASSERT_NE(help, nullptr);
             ASSERT_TRUE(mHarness.RunUntilMapped(help));
             MouseLeavesTheCanvas();
             help->Close();
             ASSERT_TRUE(mHarness.RunFrames(2));
             EXPECT_FALSE(help->IsShown());
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mHarness.SendCanvasMouse(wxEVT_ENTER_WINDOW);
        ASSERT_TRUE(mHarness.HasFocusInFrame(Frame().mCanvas));
        const size_t prompts = Prompts().mPrompts.size();
        c.run();
        EXPECT_TRUE(Prompts().mDialogAnswers.empty());
        EXPECT_TRUE(Prompts().mMessageAnswers.empty());
        EXPECT_TRUE(Prompts().mFileAnswers.empty());
        if (c.prompted)
        {
            EXPECT_GT(Prompts().mPrompts.size(), prompts) << "no dialog was shown";
        }
        ExpectKeysReachTheCanvas();
        if (HasFatalFailure())
            return;
    }
}

// A dialog opened while the keyboard is in the palette, with the mouse
// elsewhere, leaves it there.
TEST_F(CEditorWndDialogFocusTest, TheKeyboardStaysInThePaletteWhenTheCanvasHadItNot)
{
    CSFMLWnd* canvas = Frame().mCanvas;
    if (canvas->GetScreenRect().Contains(wxGetMousePosition()))
        GTEST_SKIP() << "the display's mouse is over the canvas";
    mHarness.SendCanvasMouse(wxEVT_ENTER_WINDOW);
    MouseLeavesTheCanvas();
    ASSERT_TRUE(mHarness.HasFocusInFrame(Frame().tilesTree));
    mHarness.ChooseMenuItem("Other", "About");
    EXPECT_EQ(Prompts().mPrompts.size(), 2u);
    EXPECT_TRUE(mHarness.HasFocusInFrame(Frame().tilesTree));
    EXPECT_FALSE(mHarness.HasFocusInFrame(canvas));
}
