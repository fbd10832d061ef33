// Every command of the frame (each menu item, each accelerator, the XML
// source's Apply, the console's map commands) and every road into a game
// (the console, the menus, a script, a saved game, a new player) in every
// state the editor can be in: plain editing, an object in hand, a game in the
// canvas, the XML source open with a text older than the map or with text
// typed and not applied, unsaved changes, and a game over a designer's map
// with unsaved changes. Each command either refuses, saying so, or acts; and
// whatever it does, the designer's work is still somewhere: on the canvas, in
// the map's file, or in the file the command saved to. The map's file never
// holds anything but the designer's map. What each row checks, it checks as
// the command left things, before anything puts an object in hand back.
#include "CEditorWnd.h"
#include "CMapSizeDlg.h"
#include "CXmlSourceDialog.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CWindow.h"
#include "GUI/PlayerHud.h"
#include "GUI/SaveScreen.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "commands/CCommands.h"
#include "console/CConsole.h"
#include "editor/CActionsList.h"
#include "editor/CEditor.h"
#include "support/ConsoleTestSupport.h"
#include "support/MapTestSupport.h"
#include "support/MapWorldSerials.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>
#include <wx/stc/stc.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
const char* const kGameHasCanvas = "A game has the canvas: File > New or Open returns to the editor";
const char* const kDesignersTypedText = "\n<!-- typed by the designer -->";
// The map Run writes for the game it starts, in the working directory.
const char* const kRunsMapFile = "editor_temp_map";

enum class State
{
    Editing,
    ObjectInHand,
    GameInCanvas,
    OlderXmlText,
    TypedXmlText,
    UnsavedChanges,
    GameOverUnsavedMap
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
    case State::TypedXmlText:
        return "TypedXmlText";
    case State::UnsavedChanges:
        return "UnsavedChanges";
    case State::GameOverUnsavedMap:
        return "GameOverUnsavedMap";
    }
    return "?";
}

// Whether a game has the canvas in the state.
bool GameState(State state)
{
    return state == State::GameInCanvas || state == State::GameOverUnsavedMap;
}

// Whether the designer has work of the editor's that no file holds: what
// takes the world away from the editor is refused then.
bool UnsavedWork(State state)
{
    return state == State::OlderXmlText || state == State::TypedXmlText || state == State::UnsavedChanges;
}

// A placed element's map position, read from its text.
std::optional<float> Coordinate(const std::string& element, const char* name)
{
    const std::regex pattern(std::string(" ") + name + "=\"([-0-9.eE]+)\"");
    std::smatch match;
    const std::string first = element.substr(0, element.find('\n'));
    if (!std::regex_search(first, match, pattern))
        return std::nullopt;
    return std::stof(match[1].str());
}

class CEditorWndCommandStatesTest : public testing::TestWithParam<State>
{
protected:
    // One command: how a user gives it, with the answers the user gives to
    // what it asks besides the questions answered by what they ask.
    struct Command
    {
        const char* name;
        std::function<void()> run;
        // Refused while a game has the canvas, with the status line: its map
        // is the game's.
        bool refusedInGame = false;
        // Puts an object in hand back where it stood before it acts.
        bool putsBack = false;
        // Takes the world out of the editor: refused while the designer has
        // unsaved work, leaving no game, no player and no HUD behind.
        bool roadIntoGame = false;
        // Makes the map smaller: what lies outside goes, as its warning says.
        int shrinksTo = 0;
        // The row's own expectations, after the command.
        std::function<void()> check = nullptr;
    };

    CEditorWndCommandStatesTest() : mHarness(CEditorHarness::EGame::Shipped)
    {
        fs::create_directories("designer");
        mOriginal = ReadWholeFile("data/maps/test.xml");
        mOtherOriginal = ReadWholeFile("data/maps/test2.xml");
        mOther = fs::absolute("designer/other.xml").string();
        mCopy = fs::absolute("designer/copy.xml").string();
        mDesigner = fs::absolute("designer/B.xml").string();
        mSave = fs::absolute("designer/game.save").string();
        WriteFile(mSave, "#20261217120000\nexec pre-new-game\nnew-player 0\nload-map sample.xml entry\n"
                         "exec post-new-game\n");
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
    CXmlSourceDialog* Source() { return Frame().mXmlSourceDialog; }

    // The designer's answers to the questions the commands ask: the map is
    // saved when asked, typed text and newer work on the canvas are kept.
    static std::optional<int> AnswerAsTheDesigner(const CRecordingPrompts::Prompt& prompt)
    {
        const wxString& text = prompt.text;
        if (text == "Do you want to save your map?" || text.Contains("already exists"))
            return wxYES;
        if (text.StartsWith("The XML source has edits that are not applied") ||
            text.Contains("has changed since this text was taken"))
            return wxNO;
        return std::nullopt;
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
                AnswerMapSize(0);
                run();
            };
        };
        const auto answeringOpen = [this](std::function<void()> run)
        {
            return [this, run]
            {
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
        const auto answeringResize = [this](int grow, std::function<void()> run)
        {
            return [this, grow, run]
            {
                AnswerMapSize(grow);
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
        const int shrunk = mOriginalWidth - 3;
        return {
            {.name = "New", .run = answeringNew(menu("File", "New")), .putsBack = true},
            {.name = "Ctrl+N", .run = answeringNew(key(GDK_KEY_n, ctrl)), .putsBack = true},
            {.name = "Open", .run = answeringOpen(menu("File", "Open")), .putsBack = true},
            {.name = "Ctrl+O", .run = answeringOpen(key(GDK_KEY_o, ctrl)), .putsBack = true},
            {.name = "Save", .run = menu("File", "Save"), .refusedInGame = true, .putsBack = true},
            {.name = "Ctrl+S", .run = key(GDK_KEY_s, ctrl), .refusedInGame = true, .putsBack = true},
            {.name = "Save as",
             .run = answeringSaveAs(menu("File", "Save as...")),
             .refusedInGame = true,
             .putsBack = true},
            {.name = "Ctrl+Shift+S",
             .run = answeringSaveAs(key(GDK_KEY_S, ctrl | GDK_SHIFT_MASK)),
             .refusedInGame = true,
             .putsBack = true},
            {.name = "Undo", .run = thenRedo(menu("Edit", "Undo")), .refusedInGame = true, .putsBack = true},
            {.name = "Ctrl+Z",
             .run = thenRedo(key(GDK_KEY_z, ctrl)),
             .refusedInGame = true,
             .putsBack = true},
            {.name = "Redo", .run = menu("Edit", "Redo"), .refusedInGame = true, .putsBack = true},
            {.name = "Ctrl+Y", .run = key(GDK_KEY_y, ctrl), .refusedInGame = true, .putsBack = true},
            {.name = "Resize map",
             .run = answeringResize(2, menu("Edit", "Resize map")),
             .refusedInGame = true,
             .putsBack = true},
            {.name = "Ctrl+R",
             .run = answeringResize(2, key(GDK_KEY_r, ctrl)),
             .refusedInGame = true,
             .putsBack = true},
            {.name = "Resize map smaller",
             .run = answeringResize(-3, menu("Edit", "Resize map")),
             .refusedInGame = true,
             .putsBack = true,
             .shrinksTo = shrunk},
            {.name = "Random Brush Properties",
             .run = answeringBrush(menu("Edit", "Random Brush Properties"))},
            {.name = "Ctrl+P", .run = answeringBrush(key(GDK_KEY_p, ctrl))},
            {.name = "Run", .run = menu("Edit", "Run"), .refusedInGame = true, .putsBack = true},
            {.name = "Show XML Source",
             .run = menu("Edit", "Show XML Source"),
             .refusedInGame = true,
             .putsBack = true},
            {.name = "Help", .run = menu("Other", "Help"), .refusedInGame = true},
            {.name = "About", .run = menu("Other", "About")},
            // The game's own keys while it has the canvas.
            {.name = "F5", .run = key(GDK_KEY_F5), .putsBack = true},
            {.name = "F6", .run = key(GDK_KEY_F6), .putsBack = true},
            {.name = "F1", .run = key(GDK_KEY_F1)},
            {.name = "Apply", .run = [this] { Apply(); }, .refusedInGame = true, .putsBack = true},
            // An edit undone and redone leaves the map as the text has it.
            {.name = "Apply after Undo and Redo",
             .run =
                 [this]
             {
                 mHarness.ChooseMenuItem("Edit", "Show XML Source");
                 mHarness.ChooseMenuItem("Edit", "Undo");
                 mHarness.ChooseMenuItem("Edit", "Redo");
                 Apply();
             },
             .refusedInGame = true,
             .putsBack = true,
             .check =
                 [this]
             {
                 for (const CRecordingPrompts::Prompt& prompt : Prompts().mPrompts)
                     EXPECT_FALSE(prompt.text.Contains("has changed since"))
                         << "the map is as the text has it: " << prompt.text;
             }},
            // The text goes with the map it was taken from, never onto another.
            {.name = "Open, then Apply",
             .run =
                 [this]
             {
                 mHarness.ChooseMenuItem("Edit", "Show XML Source");
                 Prompts().mFileAnswers.push_back(wxString::FromUTF8(mOther));
                 mHarness.ChooseMenuItem("File", "Open");
                 if (Source() && Source()->IsShown())
                     mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
             },
             .putsBack = true,
             .check =
                 [this]
             {
                 EXPECT_EQ(PlacedIn(ReadWholeFile(mOther)), PlacedIn(mOtherOriginal))
                     << "the other map's file holds another map";
             }},
            {.name = "save-map", .run = console("save-map " + mDesigner), .putsBack = true},
            {.name = "load-map", .run = console("load-map " + mOther), .putsBack = true},
            {.name = "unload-map", .run = console("unload-map"), .putsBack = true},
            // Every road into a game.
            {.name = "start-new-game",
             .run = console("start-new-game"),
             .putsBack = true,
             .roadIntoGame = true},
            {.name = "set-logic-state",
             .run = console("set-logic-state playing"),
             .putsBack = true,
             .roadIntoGame = true},
            {.name = "exec new-game",
             .run = console("exec new-game"),
             .putsBack = true,
             .roadIntoGame = true},
            {.name = "new-player", .run = console("new-player 0"), .putsBack = true, .roadIntoGame = true},
            {.name = "exit-to-main-menu",
             .run = console("exit-to-main-menu"),
             .putsBack = true,
             .roadIntoGame = true},
            {.name = "exec of a saved game",
             .run = console("exec " + mSave),
             .putsBack = true,
             .roadIntoGame = true},
            // The load screen's Load runs the save's lines itself.
            {.name = "the menus' load of a saved game",
             .run =
                 [this, console]
             {
                 fs::copy_file(mSave, GUI::SaveScreen::SavePath(0), fs::copy_options::overwrite_existing);
                 console("gui-show-menu load-screen")();
                 mHarness.ClickWidget("save-screen", "save-slot0-button");
                 mHarness.ClickWidget("save-screen", "load-button");
             },
             .putsBack = true,
             .roadIntoGame = true},
            {.name = "the menus' new game",
             .run =
                 [this, console]
             {
                 console("gui-show-menu new-game-options")();
                 mHarness.ClickWidget("ng-options", "hot-seat-button");
             },
             .putsBack = true,
             .roadIntoGame = true},
            // A game started by a block while a modal dialog is up.
            {.name = "New while a game starts",
             .run =
                 [this, console]
             {
                 for (const char* line : {"[", "delay 1", "start-new-game", "]"})
                     console(line)();
                 Prompts().mDialogAnswers.push_back(
                     [this](wxDialog& dialog)
                     {
                         EXPECT_TRUE(mHarness.RunUntil(
                             [] { return CCommands::GetSingleton()->GetPendingBlockCount() == 0; }));
                         return wxID_OK;
                     });
                 mHarness.ChooseMenuItem("File", "New");
             },
             .putsBack = true,
             .check = [] { EXPECT_FALSE(InGame()) << "New returns to the editor"; }},
            // Last: it may close the frame.
            {.name = "Exit", .run = menu("File", "Exit")},
        };
    }

    // The XML source's Apply; the window is shown first when it is not.
    void Apply()
    {
        if (!Source() || !Source()->IsShown())
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
        if (Source() && Source()->IsShown())
            mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
    }

    // Back to the designer's map as its file has it, in the editor.
    void Reset()
    {
        Prompts().mAnswer = nullptr;
        Prompts().mMessageAnswers.clear();
        Prompts().mFileAnswers.clear();
        Prompts().mDialogAnswers.clear();
        if (CConsole* console = CConsole::GetSingletonIfExists(); console && console->IsShown())
            console->SetShown(false);
        CLogic::GetSingleton()->mMenuScreens.CloseAll();
        if (Source())
            Source()->Hide();
        Frame().CancelLift();
        WriteFile(mDesigner, mOriginal);
        WriteFile(mOther, mOtherOriginal);
        std::error_code ec;
        fs::remove(mCopy, ec);
        fs::remove(kRunsMapFile, ec);
        // Unsaved changes are given up.
        Prompts().mMessageAnswers.push_back(wxNO);
        mHarness.OpenMap(mDesigner);
        Prompts().mMessageAnswers.clear();
        Prompts().mPrompts.clear();
        ASSERT_FALSE(InGame());
        ASSERT_NE(Map(), nullptr);
        Prompts().mAnswer = AnswerAsTheDesigner;
    }

    void PlaceDoodah()
    {
        mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
        const size_t sprites = Map()->GetSprites().size();
        mClicks.Click(6.5f, 3.5f);
        ASSERT_EQ(Map()->GetSprites().size(), sprites + 1);
    }

    void StartGame()
    {
        mHarness.FocusCanvas();
        ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
        ASSERT_TRUE(mHarness.RunUntil([] { return InGame(); }));
        ASSERT_TRUE(Frame().GameHasCanvas());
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
            // The XML source open from before: its Apply too puts the
            // object back first.
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
            mClicks.SelectTool("Modify object");
            mClicks.Click(3.5f, 5.5f);
            ASSERT_TRUE(Editor()->HasLifted());
            break;
        case State::GameInCanvas:
            // The XML source open over the game, from before it started.
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
            ASSERT_NO_FATAL_FAILURE(StartGame());
            break;
        case State::OlderXmlText:
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
            ASSERT_NO_FATAL_FAILURE(PlaceDoodah());
            mWork = PlacedIn(MapTest::Written(*Map()));
            break;
        case State::TypedXmlText:
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
            ASSERT_TRUE(Source() && Source()->IsShown());
            Source()->mTextCtrl->AppendText(kDesignersTypedText);
            ASSERT_TRUE(Source()->HoldsUnappliedEdits());
            break;
        case State::UnsavedChanges:
            ASSERT_NO_FATAL_FAILURE(PlaceDoodah());
            mWork = PlacedIn(MapTest::Written(*Map()));
            break;
        case State::GameOverUnsavedMap:
            // However a game came to have the canvas (by a road no guard
            // knows), the designer's map it took the place of has unsaved
            // changes.
            ASSERT_NO_FATAL_FAILURE(PlaceDoodah());
            mWork = PlacedIn(MapTest::Written(*Map()));
            Map()->SetModified(false);
            ASSERT_NO_FATAL_FAILURE(StartGame());
            ASSERT_NE(Frame().DesignersMap(), nullptr);
            Frame().DesignersMap()->SetModified(true);
            break;
        }
        Prompts().mPrompts.clear();
    }

    // The work as a map of that width keeps it: what lay outside is gone.
    std::vector<std::string> WorkWithin(int width) const
    {
        std::vector<std::string> kept;
        for (const std::string& element : mWork)
            if (Coordinate(element, "x").value_or(0.0f) < static_cast<float>(width))
                kept.push_back(element);
        return kept;
    }

    // Nothing of the designer's work is lost, and the map's file holds the
    // designer's map alone. While the frame holds the designer's map, the
    // work is there; once another map took its place, a file holds it.
    void ExpectNothingLost(State state, const Command& command)
    {
        const std::string file = ReadWholeFile(mDesigner);
        const bool fileIsTheWork = PlacedIn(file) == mWork;
        EXPECT_TRUE(file == mOriginal || fileIsTheWork) << "the map's file holds another map";
        if (state == State::GameInCanvas)
        {
            EXPECT_TRUE(file == mOriginal) << "the map's file changed while a game had the canvas";
        }
        // The map Run wrote is the one the game plays: the whole work.
        if (fs::exists(kRunsMapFile))
        {
            EXPECT_EQ(PlacedIn(ReadWholeFile(kRunsMapFile)), mWork) << "the game plays another map";
        }
        if (!mHarness.IsFrameOpen())
        {
            EXPECT_TRUE(fileIsTheWork) << "the editor closed without the work";
            return;
        }
        // As the command left it: an object in hand is back where it stood.
        if (state == State::ObjectInHand && command.putsBack)
        {
            EXPECT_FALSE(Editor()->HasLifted()) << "the command left the object in hand";
        }
        if (state == State::TypedXmlText)
        {
            // Kept, it can still be applied: it goes with the designer's map.
            const bool kept = Source() && Source()->HoldsUnappliedEdits() &&
                              Source()->BelongsTo(Frame().DesignersMapGeneration()) &&
                              Source()->SourceBytes().find(kDesignersTypedText) != std::string::npos;
            EXPECT_TRUE(kept || file.find(kDesignersTypedText) != std::string::npos) << "the typed text went";
        }
        if (command.roadIntoGame && UnsavedWork(state))
        {
            EXPECT_FALSE(InGame()) << "a game took the canvas from unsaved work";
            // Said where the designer looks, whether the road was typed or
            // clicked in the canvas.
            EXPECT_TRUE(mHarness.StatusText().StartsWith("error: ")) << mHarness.StatusText();
            EXPECT_TRUE(CPlayerManager::GetSingleton()->GetPlayers().empty()) << "a player was left behind";
            for (const GUI::PlayerHud& hud : CLogic::GetSingleton()->mGameScreens.mHuds)
                EXPECT_FALSE(hud.mWindow.Get() && hud.mWindow->mVisible) << "a HUD was left behind";
            // The refusal ends what asked: a script runs no line after it.
            const std::vector<std::wstring> printed = ConsoleTest::OutputSince(mOutputMark);
            EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                                    [](const std::wstring& line) { return line.rfind(L"error: ", 0) == 0; }),
                      1)
                << "one refusal, and nothing of the script after it";
        }
        if (command.check)
            command.check();

        // The map the next command works on.
        Map::CMap* designers = Frame().DesignersMap();
        const wxString path = Frame().DesignersMapFile();
        const bool designersMap =
            designers && (path == wxString::FromUTF8(mDesigner) || path == wxString::FromUTF8(mCopy));
        if (designersMap)
        {
            // A command that leaves the object in hand (a dialog's, a
            // window's) keeps it part of the map.
            Frame().CancelLift();
            const std::vector<std::string> work =
                command.shrinksTo && !InGame() ? WorkWithin(command.shrinksTo) : mWork;
            EXPECT_TRUE(PlacedIn(MapTest::Written(*designers)) == work)
                << "the designer's map lost some work";
            if (!InGame())
            {
                EXPECT_EQ(MapTest::WorldSerials(*Map::CMapManager::GetSingleton()->GetQuadTree()),
                          MapTest::MapSerials(*Map()))
                    << "the world shows the map";
            }
            return;
        }
        const bool copied = fs::exists(mCopy) && PlacedIn(ReadWholeFile(mCopy)) == mWork;
        EXPECT_TRUE(fileIsTheWork || copied) << "the work went with the map the canvas showed";
    }

    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
    std::string mOriginal;
    std::string mOtherOriginal;
    int mOriginalWidth = 12;
    std::string mDesigner;
    std::string mOther;
    std::string mCopy;
    std::string mSave;
    std::vector<std::string> mWork;
    size_t mOutputMark = 0;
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
        mOutputMark = ConsoleTest::OutputMark();
        command.run();
        ++ran;
        // A frame that closed paints no more.
        if (mHarness.IsFrameOpen())
        {
            const bool painted = mHarness.RunFrames(2);
            ASSERT_TRUE(painted || !mHarness.IsFrameOpen());
        }
        if (GameState(state) && command.refusedInGame)
        {
            EXPECT_EQ(mHarness.StatusText(), kGameHasCanvas);
            EXPECT_TRUE(InGame()) << "the game goes on";
        }
        ExpectNothingLost(state, command);
    }
    EXPECT_EQ(ran, commands.size());
    // Exit asks to save the designer's map and saves it; only typed text the
    // designer keeps keeps the frame open.
    EXPECT_EQ(mHarness.IsFrameOpen(), state == State::TypedXmlText);
}

INSTANTIATE_TEST_SUITE_P(States, CEditorWndCommandStatesTest,
                         testing::Values(State::Editing, State::ObjectInHand, State::GameInCanvas,
                                         State::OlderXmlText, State::TypedXmlText, State::UnsavedChanges,
                                         State::GameOverUnsavedMap),
                         [](const testing::TestParamInfo<State>& info) { return StateName(info.param); });
} // namespace
