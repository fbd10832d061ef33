#include "CEditorWnd.h"
#include "CMapSizeDlg.h"
#include "CXmlSourceDialog.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "support/CapturedStderr.h"
#include "support/MapTestSupport.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Prompt = CRecordingPrompts::Prompt;

struct CloseCase
{
    enum MapKind
    {
        NoMap,
        MapWithFile,
        NewMap,
        MapWhoseFolderIsGone
    };
    const char* name;
    MapKind map;
    int answer;             // to "Do you want to save your map?"
    const char* saveAsFile; // answer of a Save as dialog; null: cancelled
    bool closes;
    bool saved; // the edited map is in the file
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.name;
}

class CEditorWndCloseTest : public testing::TestWithParam<CloseCase>
{
protected:
    CEditorHarness mHarness;
    TempFolder mTemp;
};

class CEditorWndCloseSourceTest : public testing::Test
{
protected:
    CEditorHarness mHarness;
    TempFolder mTemp;
};
} // namespace

// Text typed into the XML source and not applied is work too: closing asks
// about it after the map, as Show XML Source does; kept, the frame stays.
TEST_F(CEditorWndCloseSourceTest, TypedXmlTextIsAskedAboutBeforeTheEditorCloses)
{
    CRecordingPrompts& prompts = mHarness.Prompts();
    mHarness.OpenMap(mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml")));
    mHarness.ChooseMenuItem("Edit", "Show XML Source");
    CXmlSourceDialog* source = mHarness.Frame().mXmlSourceDialog;
    ASSERT_TRUE(source && source->IsShown());
    source->mTextCtrl->AppendText("\n<!-- typed -->");

    prompts.mPrompts.clear();
    prompts.mMessageAnswers = {wxNO, wxNO};
    mHarness.ChooseMenuItem("File", "Exit");
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_TRUE(mHarness.IsFrameOpen());
    ASSERT_EQ(prompts.mPrompts.size(), 2u);
    EXPECT_EQ(prompts.mPrompts[0].text, "Do you want to save your map?");
    EXPECT_EQ(prompts.mPrompts[1].caption, "Question");
    EXPECT_EQ(prompts.mPrompts[1].text,
              "The XML source has edits that are not applied.\n\nClose the editor and drop them?");
    EXPECT_TRUE(source->HoldsUnappliedEdits());
    EXPECT_NE(source->SourceBytes().find("<!-- typed -->"), std::string::npos);

    prompts.mMessageAnswers = {wxNO, wxYES};
    mHarness.ChooseMenuItem("File", "Exit");
    EXPECT_TRUE(mHarness.RunUntil([this] { return !mHarness.IsFrameOpen(); }));
}

TEST_P(CEditorWndCloseTest, ClosesOnlyWhenTheMapIsSavedOrGivenUp)
{
    const CloseCase& c = GetParam();
    CRecordingPrompts& prompts = mHarness.Prompts();
    const std::string original = ReadWholeFile("data/maps/test.xml");
    const std::string level = mTemp / "maps/level.xml";
    if (c.map == CloseCase::NewMap)
    {
        prompts.mDialogAnswers.push_back(
            [](wxDialog& dialog)
            {
                static_cast<CMapSizeDlg&>(dialog).mWidthSpin->SetValue(3);
                return wxID_OK;
            });
        mHarness.ChooseMenuItem("File", "New");
    }
    else if (c.map != CloseCase::NoMap)
    {
        mHarness.OpenMap(mTemp.Write("maps/level.xml", original));
    }
    Map::CMap* map = MapTest::Current();
    std::string edited;
    if (map)
    {
        ASSERT_TRUE(map->SetTile(0, 0, "ba"));
        edited = MapTest::Written(*map);
    }
    if (c.map == CloseCase::MapWhoseFolderIsGone)
        fs::remove_all(mTemp / "maps");

    // A file of the user's that happens to have the name of Run's map.
    const std::string userFile = mTemp.Write("work/editor_temp_map", "the user's");
    ScopedWorkingDir work(mTemp.Path() / "work");

    prompts.mPrompts.clear();
    prompts.mMessageAnswers.push_back(c.answer);
    if (c.saveAsFile)
        prompts.mFileAnswers.push_back(wxString::FromUTF8(mTemp / c.saveAsFile));
    mHarness.Frame().Close(false);

    if (c.closes)
    {
        EXPECT_TRUE(mHarness.RunUntil([this] { return !mHarness.IsFrameOpen(); }));
    }
    else
    {
        ASSERT_TRUE(mHarness.RunFrames(2));
        ASSERT_TRUE(mHarness.IsFrameOpen());
        EXPECT_EQ(MapTest::Current(), map);
    }

    if (c.map == CloseCase::NoMap)
    {
        EXPECT_TRUE(prompts.mPrompts.empty());
    }
    else
    {
        ASSERT_GE(prompts.mPrompts.size(), 1u);
        EXPECT_EQ(prompts.mPrompts[0].caption, "Question");
        EXPECT_EQ(prompts.mPrompts[0].text, "Do you want to save your map?");
        EXPECT_EQ(prompts.mPrompts[0].style & (wxYES_NO | wxCANCEL | wxCENTRE),
                  wxYES_NO | wxCANCEL | wxCENTRE);
        // Save as only for a map without a file of its own; a save that
        // fails says why in a box of its own.
        const bool saveAs = c.answer == wxYES && c.map == CloseCase::NewMap;
        const bool failed = c.answer == wxYES && c.map == CloseCase::MapWhoseFolderIsGone;
        EXPECT_EQ(prompts.mPrompts.size(), saveAs || failed ? 2u : 1u);
        if (saveAs)
        {
            EXPECT_EQ(prompts.mPrompts[1].kind, Prompt::FileDialog);
        }
        if (failed && prompts.mPrompts.size() == 2)
        {
            EXPECT_EQ(prompts.mPrompts[1].kind, Prompt::MessageBox);
            EXPECT_EQ(prompts.mPrompts[1].caption, "Error");
            EXPECT_TRUE(prompts.mPrompts[1].text.StartsWith("Error saving map!\n\n"));
            EXPECT_NE(prompts.mPrompts[1].text.Find(wxString::FromUTF8(level + " is left as it was")),
                      wxNOT_FOUND)
                << prompts.mPrompts[1].text;
        }
    }
    const std::string savedTo =
        c.saveAsFile ? mTemp / c.saveAsFile : (c.map == CloseCase::MapWithFile ? level : std::string());
    if (c.saved)
    {
        EXPECT_EQ(ReadWholeFile(savedTo), edited);
    }
    else if (c.map == CloseCase::MapWithFile)
    {
        EXPECT_EQ(ReadWholeFile(level), original);
    }
    if (c.map == CloseCase::MapWhoseFolderIsGone)
    {
        EXPECT_EQ(mHarness.StatusText(), "Error saving map!");
    }
    EXPECT_EQ(ReadWholeFile(userFile), "the user's");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CEditorWndCloseTest,
    testing::Values(
        CloseCase{"WithoutAMapNothingIsAsked", CloseCase::NoMap, wxCANCEL, nullptr, true, false},
        CloseCase{"YesSavesToTheMapsFile", CloseCase::MapWithFile, wxYES, nullptr, true, true},
        CloseCase{"YesSavesANewMapAs", CloseCase::NewMap, wxYES, "new.xml", true, true},
        CloseCase{"YesThenCancellingSaveAsKeepsTheFrame", CloseCase::NewMap, wxYES, nullptr, false, false},
        CloseCase{"YesWithAFailingSaveKeepsTheFrame", CloseCase::MapWhoseFolderIsGone, wxYES, nullptr, false,
                  false},
        CloseCase{"NoClosesWithoutSaving", CloseCase::MapWithFile, wxNO, nullptr, true, false},
        CloseCase{"CancelKeepsTheFrame", CloseCase::MapWithFile, wxCANCEL, nullptr, false, false}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

namespace
{
const char* const kSaveQuestion = "Do you want to save your map?";

// The modal dialogs a close can come under, each up in its command.
enum class EDialog
{
    NewSaveQuestion,
    NewMapSize,
    ResizeWarning,
    ResizeMapSize,
    OpenFileDialog,
    SaveAsFileDialog,
    SaveAsReplaceQuestion,
    RandomBrush,
    XmlApplyQuestion,
    AboutBox
};

// The roads to a close: what a termination request (a session's end) and
// the game's "quit" ask of the frame, File > Exit, and the close box (or
// Alt+F4).
enum class ERoad
{
    Close,
    MenuExit,
    CloseBox
};

struct UnderDialogCase
{
    const char* name;
    EDialog dialog;
    // The dialog on the display in the toolkit's modal loop; otherwise the
    // recorded prompt runs the event loop while the close is asked.
    bool onScreen;
    ERoad road;
    int answer; // to the close's "Do you want to save your map?"
};

void PrintTo(const UnderDialogCase& c, std::ostream* out)
{
    *out << c.name;
}

bool IsTheDialog(EDialog dialog, const Prompt& prompt)
{
    switch (dialog)
    {
    case EDialog::NewSaveQuestion:
        return prompt.text == kSaveQuestion;
    case EDialog::NewMapSize:
    case EDialog::ResizeMapSize:
        return prompt.kind == Prompt::ModalDialog && prompt.caption == "Map size";
    case EDialog::ResizeWarning:
        return prompt.caption == "Warning";
    case EDialog::OpenFileDialog:
    case EDialog::SaveAsFileDialog:
        return prompt.kind == Prompt::FileDialog;
    case EDialog::SaveAsReplaceQuestion:
        return prompt.text.StartsWith("The file ");
    case EDialog::RandomBrush:
        return prompt.kind == Prompt::ModalDialog && prompt.caption == "Random Brush";
    case EDialog::XmlApplyQuestion:
        return prompt.text.Contains("has changed since this text was taken");
    case EDialog::AboutBox:
        return prompt.caption == ":C";
    }
    return false;
}

class CEditorWndCloseUnderDialogTest : public testing::TestWithParam<UnderDialogCase>
{
protected:
    void AskToClose(ERoad road)
    {
        switch (road)
        {
        case ERoad::Close:
            mHarness.Frame().Close();
            break;
        case ERoad::MenuExit:
            mHarness.ChooseMenuItem("File", "Exit");
            break;
        case ERoad::CloseBox:
            CEditorHarness::CloseByItsBox(&mHarness.Frame());
            break;
        }
    }

    // The command whose dialog the close comes under.
    void OpenTheDialog(EDialog dialog)
    {
        switch (dialog)
        {
        case EDialog::NewSaveQuestion:
        case EDialog::NewMapSize:
            mHarness.ChooseMenuItem("File", "New");
            break;
        case EDialog::ResizeWarning:
        case EDialog::ResizeMapSize:
            mHarness.ChooseMenuItem("Edit", "Resize map");
            break;
        case EDialog::OpenFileDialog:
            mHarness.ChooseMenuItem("File", "Open");
            break;
        case EDialog::SaveAsFileDialog:
        case EDialog::SaveAsReplaceQuestion:
            mHarness.ChooseMenuItem("File", "Save as...");
            break;
        case EDialog::RandomBrush:
            mHarness.ChooseMenuItem("Edit", "Random Brush Properties");
            break;
        case EDialog::XmlApplyQuestion:
            mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
            break;
        case EDialog::AboutBox:
            mHarness.ChooseMenuItem("Other", "About");
            break;
        }
    }

    CEditorHarness mHarness;
    TempFolder mTemp;
};
} // namespace

// A close asked while a modal dialog is up ends that dialog as cancelled, and
// with it the command that showed it; once that command has returned the
// close asks once, and every answer ends in a running editor or a closed one
// with the map saved or not as answered. Destroyed under the dialog, the
// frame left the command to go on in a frame that was gone (a crash), or a
// modal loop running for a dialog that was gone (a hang).
TEST_P(CEditorWndCloseUnderDialogTest, TheDialogEndsAsCancelledAndTheCloseAsksOnce)
{
    const UnderDialogCase& c = GetParam();
    CapturedStderr captured;
    CRecordingPrompts& prompts = mHarness.Prompts();
    const std::string original = ReadWholeFile("data/maps/test.xml");
    const std::string level = mTemp.Write("maps/level.xml", original);
    const std::string other = mTemp.Write("other.xml", "the user's");
    mHarness.OpenMap(level);
    Map::CMap* map = MapTest::Current();
    ASSERT_NE(map, nullptr);
    const int width = map->GetWidth();
    if (c.dialog == EDialog::XmlApplyQuestion)
        mHarness.ChooseMenuItem("Edit", "Show XML Source");
    // The designer's edit, not saved.
    ASSERT_TRUE(map->SetTile(0, 0, "ba"));
    const std::string edited = MapTest::Written(*map);

    bool asked = false;
    size_t under = 0;
    const Map::CMap* mapWhenAsked = nullptr;
    // A command's own save question is answered No: its command goes on to
    // the dialog. The close's is answered as the case says.
    prompts.mAnswer = [&](const Prompt& prompt) -> std::optional<int>
    {
        if (prompt.text != kSaveQuestion)
            return std::nullopt;
        if (!asked)
            return wxNO;
        mapWhenAsked = MapTest::Current();
        return c.answer;
    };
    prompts.mFileAnswers = {wxString::FromUTF8(other)};
    const auto closeUnder = [&]
    {
        asked = true;
        under = prompts.mPrompts.size() - 1;
        AskToClose(c.road);
    };
    // Never left waiting on screen for a close that did not end the dialog.
    wxTimer guard;
    if (c.onScreen)
    {
        prompts.mDialogAnswers.push_back(
            [&](wxDialog& dialog)
            {
                dialog.CallAfter(
                    [&]
                    {
                        EXPECT_TRUE(mHarness.RunUntilMapped(&dialog)) << "the dialog did not show";
                        closeUnder();
                        guard.StartOnce(10000);
                    });
                guard.Bind(wxEVT_TIMER,
                           [&dialog](wxTimerEvent&)
                           {
                               ADD_FAILURE() << "the close did not end the dialog";
                               dialog.EndModal(wxID_CANCEL);
                           });
                const int id = dialog.ShowModal();
                guard.Stop();
                return id;
            });
    }
    else
    {
        prompts.mWhileShown = [&]
        {
            if (asked || !IsTheDialog(c.dialog, prompts.mPrompts.back()))
                return;
            closeUnder();
            // The dialog's modal loop runs until the close ends it.
            EXPECT_TRUE(mHarness.RunUntil([&] { return prompts.mPrompts[under].ended; }));
        };
    }
    OpenTheDialog(c.dialog);
    ASSERT_TRUE(asked) << "the dialog never came up";
    EXPECT_TRUE(prompts.mPrompts[under].ended);
    ASSERT_TRUE(IsTheDialog(c.dialog, prompts.mPrompts[under]));

    if (c.answer == wxCANCEL)
    {
        ASSERT_TRUE(mHarness.RunUntil([&] { return mapWhenAsked != nullptr; }));
        ASSERT_TRUE(mHarness.RunFrames(3));
        ASSERT_TRUE(mHarness.IsFrameOpen());
    }
    else
    {
        EXPECT_TRUE(mHarness.RunUntil([this] { return !mHarness.IsFrameOpen(); }));
    }
    // The close asked once, after the dialog's command had done nothing.
    ASSERT_EQ(prompts.mPrompts.size(), under + 2);
    EXPECT_EQ(prompts.mPrompts.back().text, kSaveQuestion);
    EXPECT_EQ(mapWhenAsked, map);
    EXPECT_EQ(map->GetWidth(), width);
    EXPECT_EQ(ReadWholeFile(level), c.answer == wxYES ? edited : original);
    EXPECT_EQ(ReadWholeFile(other), "the user's");
    if (c.answer == wxCANCEL)
    {
        // The editor runs on, its prompts shown again.
        mHarness.ChooseMenuItem("Other", "About");
        ASSERT_EQ(prompts.mPrompts.size(), under + 3);
        EXPECT_FALSE(prompts.mPrompts.back().ended);
        EXPECT_EQ(MapTest::Written(*MapTest::Current()), edited);
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, CEditorWndCloseUnderDialogTest,
    testing::Values(
        UnderDialogCase{"NewsSaveQuestionThenNo", EDialog::NewSaveQuestion, false, ERoad::Close, wxNO},
        UnderDialogCase{"NewsSaveQuestionByExitThenYes", EDialog::NewSaveQuestion, false, ERoad::MenuExit,
                        wxYES},
        UnderDialogCase{"MapSizeThenNo", EDialog::NewMapSize, false, ERoad::Close, wxNO},
        UnderDialogCase{"MapSizeOnScreenThenYes", EDialog::NewMapSize, true, ERoad::Close, wxYES},
        UnderDialogCase{"ResizeWarningThenNo", EDialog::ResizeWarning, false, ERoad::Close, wxNO},
        UnderDialogCase{"ResizesMapSizeByExitThenCancel", EDialog::ResizeMapSize, false, ERoad::MenuExit,
                        wxCANCEL},
        UnderDialogCase{"OpensFileDialogByTheCloseBoxThenNo", EDialog::OpenFileDialog, false, ERoad::CloseBox,
                        wxNO},
        UnderDialogCase{"SaveAsFileDialogThenYes", EDialog::SaveAsFileDialog, false, ERoad::Close, wxYES},
        UnderDialogCase{"SaveAsReplaceQuestionByTheCloseBoxThenNo", EDialog::SaveAsReplaceQuestion, false,
                        ERoad::CloseBox, wxNO},
        UnderDialogCase{"RandomBrushThenCancel", EDialog::RandomBrush, false, ERoad::Close, wxCANCEL},
        UnderDialogCase{"RandomBrushOnScreenThenNo", EDialog::RandomBrush, true, ERoad::Close, wxNO},
        UnderDialogCase{"RandomBrushOnScreenByTheCloseBoxThenCancel", EDialog::RandomBrush, true,
                        ERoad::CloseBox, wxCANCEL},
        UnderDialogCase{"MapSizeOnScreenByTheCloseBoxThenNo", EDialog::NewMapSize, true, ERoad::CloseBox,
                        wxNO},
        UnderDialogCase{"XmlSourcesApplyQuestionThenYes", EDialog::XmlApplyQuestion, false, ERoad::Close,
                        wxYES},
        UnderDialogCase{"AboutBoxByTheCloseBoxThenNo", EDialog::AboutBox, false, ERoad::CloseBox, wxNO}),
    [](const testing::TestParamInfo<UnderDialogCase>& info) { return std::string(info.param.name); });
