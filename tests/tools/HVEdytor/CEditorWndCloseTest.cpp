#include "CEditorWnd.h"
#include "CMapSizeDlg.h"
#include "CXmlSourceDialog.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "support/MapTestSupport.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>
#include <wx/stc/stc.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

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
