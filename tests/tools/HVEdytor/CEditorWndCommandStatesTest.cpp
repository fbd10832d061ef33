// Every command of the frame (each menu item, each accelerator, the XML
// source's Apply and the console's map commands) in every state the editor
// can be in: plain editing, an object in hand, a game in the canvas, the XML
// source open with a text older than the map, unsaved changes. Each command
// either refuses, saying so, or acts; and whatever it does, the designer's
// work is still somewhere: on the canvas, in the map's file, or in the file
// the command saved to. The map's file never holds anything but the
// designer's map.
#include "CEditorWnd.h"
#include "CMapSizeDlg.h"
#include "CXmlSourceDialog.h"
#include "Logic/CLogic.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "console/CConsole.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "support/MapTestSupport.h"
#include "support/MapWorldSerials.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const char* const kGameHasCanvas = "A game has the canvas: File > New or Open returns to the editor";

enum class State
{
    Editing,
    ObjectInHand,
    GameInCanvas,
    OlderXmlText,
    UnsavedChanges
};

const char* StateName(State state)
{
    switch (state)
    {
    case State::Editing:
        return "Editing";
    case State::ObjectInHand:
        return "ObjectInHand";
    case State::GameInCanvas:
        return "GameInCanvas";
    case State::OlderXmlText:
        return "OlderXmlText";
    case State::UnsavedChanges:
        return "UnsavedChanges";
    }
    return "?";
}

class CEditorWndCommandStatesTest : public testing::TestWithParam<State>
{
protected:
    // One command: how a user gives it, with the answers the user gives to
    // what it asks.
    struct Command
    {
        const char* name;
        std::function<void()> run;
        // Refused while a game has the canvas: its map is the game's.
        bool refusedInGame = false;
    };

    CEditorWndCommandStatesTest() : mHarness(CEditorHarness::EGame::Shipped)
    {
        fs::create_directories("designer");
        mOriginal = ReadWholeFile("data/maps/test.xml");
        mOther = fs::absolute("designer/other.xml").string();
        mCopy = fs::absolute("designer/copy.xml").string();
        mDesigner = fs::absolute("designer/B.xml").string();
        WriteFile(mOther, ReadWholeFile("data/maps/test2.xml"));
    }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    CEditorWnd& Frame() { return mHarness.Frame(); }
    CRecordingPrompts& Prompts() { return mHarness.Prompts(); }
    static Map::CMap* Map() { return Map::CMapManager::GetSingleton()->GetCurrentMap(); }
    static CEditor* Editor() { return CEditor::GetSingleton(); }
    static bool InGame() { return CLogic::GetSingleton()->GetState() != L"editor"; }

    static std::vector<std::string> PlacedIn(const std::string& text)
    {
        return MapTest::Placed(MapTest::Elements(text));
    }
    // What the editor's map holds, an object in hand counted where it stood.
    std::vector<std::string> PlacedOnCanvas()
    {
        Frame().CancelLift();
        return Map() ? PlacedIn(MapTest::Written(*Map())) : std::vector<std::string>();
    }

    void AnswerMapSize(int grow)
    {
        Prompts().mDialogAnswers.push_back(
            [grow](wxDialog& dialog)
            {
                CMapSizeDlg& sizes = static_cast<CMapSizeDlg&>(dialog);
                sizes.mWidthSpin->SetValue(sizes.mWidthSpin->GetValue() + grow);
                return wxID_OK;
            });
    }

    // The commands, each as the menu gives it and as its accelerator does.
    std::vector<Command> Commands()
    {
        const auto menu = [this](const char* title, const char* label)
        { return [this, title, label] { mHarness.ChooseMenuItem(title, label); }; };
        const auto key = [this](unsigned value, unsigned modifiers = 0)
        {
            return [this, value, modifiers]
            {
                mHarness.FocusCanvas();
                mHarness.PressKey(value, modifiers);
            };
        };
        const auto answeringNew = [this](std::function<void()> run)
        {
            return [this, run]
            {
                Prompts().mMessageAnswers.push_back(wxYES);
                AnswerMapSize(0);
                run();
            };
        };
        const auto answeringOpen = [this](std::function<void()> run)
        {
            return [this, run]
            {
                Prompts().mMessageAnswers.push_back(wxYES);
                Prompts().mFileAnswers.push_back(wxString::FromUTF8(mOther));
                run();
            };
        };
        const auto answeringSaveAs = [this](std::function<void()> run)
        {
            return [this, run]
            {
                Prompts().mFileAnswers.push_back(wxString::FromUTF8(mCopy));
                run();
            };
        };
        // Undone work is not lost while it can be redone: the cell redoes it.
        const auto thenRedo = [this](std::function<void()> run)
        {
            return [this, run]
            {
                run();
                mHarness.ChooseMenuItem("Edit", "Redo");
            };
        };
        const auto answeringResize = [this](std::function<void()> run)
        {
            return [this, run]
            {
                AnswerMapSize(2);
                run();
            };
        };
        const auto answeringBrush = [this](std::function<void()> run)
        {
            return [this, run]
            {
                Prompts().mDialogAnswers.push_back([](wxDialog&) { return wxID_OK; });
                run();
            };
        };
        const auto console = [this](const std::string& line)
        {
            return [this, line]
            {
                mHarness.FocusCanvas();
                mHarness.TypeAtConsole(line);
            };
        };
        const unsigned ctrl = GDK_CONTROL_MASK;
        return {
            {"New", answeringNew(menu("File", "New"))},
            {"Ctrl+N", answeringNew(key(GDK_KEY_n, ctrl))},
            {"Open", answeringOpen(menu("File", "Open"))},
            {"Ctrl+O", answeringOpen(key(GDK_KEY_o, ctrl))},
            {"Save", menu("File", "Save"), true},
            {"Ctrl+S", key(GDK_KEY_s, ctrl), true},
            {"Save as", answeringSaveAs(menu("File", "Save as...")), true},
            {"Ctrl+Shift+S", answeringSaveAs(key(GDK_KEY_S, ctrl | GDK_SHIFT_MASK)), true},
            {"Undo", thenRedo(menu("Edit", "Undo")), true},
            {"Ctrl+Z", thenRedo(key(GDK_KEY_z, ctrl)), true},
            {"Redo", menu("Edit", "Redo"), true},
            {"Ctrl+Y", key(GDK_KEY_y, ctrl), true},
            {"Resize map", answeringResize(menu("Edit", "Resize map")), true},
            {"Ctrl+R", answeringResize(key(GDK_KEY_r, ctrl)), true},
            {"Random Brush Properties", answeringBrush(menu("Edit", "Random Brush Properties"))},
            {"Ctrl+P", answeringBrush(key(GDK_KEY_p, ctrl))},
            {"Run", menu("Edit", "Run"), true},
            {"Show XML Source", menu("Edit", "Show XML Source"), true},
            {"Help", menu("Other", "Help"), true},
            {"About", menu("Other", "About")},
            // The game's own keys while it has the canvas.
            {"F5", key(GDK_KEY_F5)},
            {"F6", key(GDK_KEY_F6)},
            {"F1", key(GDK_KEY_F1)},
            {"Apply", [this] { Apply(); }, true},
            {"save-map", console("save-map " + mDesigner)},
            {"load-map", console("load-map " + mOther)},
            {"unload-map", console("unload-map")},
            {"start-new-game", console("start-new-game")},
            // Last: it may close the frame.
            {"Exit",
             [this]
             {
                 Prompts().mMessageAnswers.push_back(wxCANCEL);
                 mHarness.ChooseMenuItem("File", "Exit");
             }},
        };
    }

    // The XML source's Apply; the window is shown first when it is not.
    void Apply()
    {
        CXmlSourceDialog* dialog = Frame().mXmlSourceDialog;
        if (!dialog || !dialog->IsShown())
        {
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
            dialog = Frame().mXmlSourceDialog;
        }
        if (dialog && dialog->IsShown())
            mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
    }

    // Back to the designer's map as its file has it, in the editor.
    void Reset()
    {
        Prompts().mMessageAnswers.clear();
        Prompts().mFileAnswers.clear();
        Prompts().mDialogAnswers.clear();
        if (CConsole* console = CConsole::GetSingletonIfExists(); console && console->IsShown())
            console->SetShown(false);
        if (Frame().mXmlSourceDialog)
            Frame().mXmlSourceDialog->Hide();
        Frame().CancelLift();
        WriteFile(mDesigner, mOriginal);
        std::error_code ec;
        fs::remove(mCopy, ec);
        // Unsaved changes are given up.
        Prompts().mMessageAnswers.push_back(wxNO);
        mHarness.OpenMap(mDesigner);
        Prompts().mMessageAnswers.clear();
        Prompts().mPrompts.clear();
        ASSERT_FALSE(InGame());
        ASSERT_NE(Map(), nullptr);
    }

    void PlaceDoodah()
    {
        mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
        const size_t sprites = Map()->GetSprites().size();
        mClicks.Click(6.5f, 3.5f);
        ASSERT_EQ(Map()->GetSprites().size(), sprites + 1);
    }

    // Puts the editor into the state; the designer's work in it.
    void Enter(State state)
    {
        ASSERT_NO_FATAL_FAILURE(Reset());
        mWork = PlacedIn(mOriginal);
        switch (state)
        {
        case State::Editing:
            break;
        case State::ObjectInHand:
            mClicks.SelectTool("Modify object");
            mClicks.Click(3.5f, 5.5f);
            ASSERT_TRUE(Editor()->HasLifted());
            break;
        case State::GameInCanvas:
            // The XML source open over the game, from before it started.
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
            mHarness.FocusCanvas();
            ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
            ASSERT_TRUE(mHarness.RunUntil([] { return InGame(); }));
            ASSERT_TRUE(Frame().GameHasCanvas());
            break;
        case State::OlderXmlText:
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
            ASSERT_NO_FATAL_FAILURE(PlaceDoodah());
            mWork = PlacedIn(MapTest::Written(*Map()));
            break;
        case State::UnsavedChanges:
            ASSERT_NO_FATAL_FAILURE(PlaceDoodah());
            mWork = PlacedIn(MapTest::Written(*Map()));
            break;
        }
        Prompts().mPrompts.clear();
    }

    // Nothing of the designer's work is lost, and the map's file holds the
    // designer's map alone. While the canvas shows the designer's map, the
    // work is there, an object in hand counted where it stood; once another
    // map took its place, a file holds it.
    void ExpectNothingLost(State state)
    {
        const std::string file = ReadWholeFile(mDesigner);
        if (state == State::GameInCanvas)
        {
            EXPECT_TRUE(file == mOriginal) << "the map's file changed while a game had the canvas";
            return;
        }
        const bool fileIsTheWork = PlacedIn(file) == mWork;
        EXPECT_TRUE(file == mOriginal || fileIsTheWork) << "the map's file holds another map";
        // The map the next command works on (a map loaded at the console
        // goes with its own file).
        if (mHarness.IsFrameOpen())
            Frame().FollowConsoleMap();
        const bool designersMap = mHarness.IsFrameOpen() && !InGame() && Map() &&
                                  (Frame().mMapPath == wxString::FromUTF8(mDesigner) ||
                                   Frame().mMapPath == wxString::FromUTF8(mCopy));
        if (designersMap)
        {
            EXPECT_TRUE(PlacedOnCanvas() == mWork) << "the canvas lost some of the work";
            EXPECT_EQ(MapTest::WorldSerials(*Map::CMapManager::GetSingleton()->GetQuadTree()),
                      MapTest::MapSerials(*Map()))
                << "the world shows the map";
            return;
        }
        const bool copied = fs::exists(mCopy) && PlacedIn(ReadWholeFile(mCopy)) == mWork;
        EXPECT_TRUE(fileIsTheWork || copied) << "the work went with the map the canvas showed";
    }

    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
    std::string mOriginal;
    std::string mDesigner;
    std::string mOther;
    std::string mCopy;
    std::vector<std::string> mWork;
};

TEST_P(CEditorWndCommandStatesTest, NoCommandLosesTheDesignersWork)
{
    const State state = GetParam();
    const std::vector<Command> commands = Commands();
    size_t ran = 0;
    for (const Command& command : commands)
    {
        SCOPED_TRACE(command.name);
        if (!mHarness.IsFrameOpen())
            break;
        ASSERT_NO_FATAL_FAILURE(Enter(state));
        command.run();
        ++ran;
        // A frame that closed paints no more.
        if (mHarness.IsFrameOpen())
        {
            const bool painted = mHarness.RunFrames(2);
            ASSERT_TRUE(painted || !mHarness.IsFrameOpen());
        }
        if (state == State::GameInCanvas && command.refusedInGame)
        {
            EXPECT_EQ(mHarness.StatusText(), kGameHasCanvas);
            EXPECT_TRUE(InGame()) << "the game goes on";
        }
        ExpectNothingLost(state);
    }
    EXPECT_EQ(ran, commands.size());
    // Closing with a game in the canvas asks nothing: nothing of the
    // designer's is unsaved then.
    EXPECT_EQ(mHarness.IsFrameOpen(), state != State::GameInCanvas);
}

INSTANTIATE_TEST_SUITE_P(States, CEditorWndCommandStatesTest,
                         testing::Values(State::Editing, State::ObjectInHand, State::GameInCanvas,
                                         State::OlderXmlText, State::UnsavedChanges),
                         [](const testing::TestParamInfo<State>& info) { return StateName(info.param); });
} // namespace
