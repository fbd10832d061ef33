// Which answer Return gives to each of the frame's questions, by every road
// that asks it: a question whose Yes writes over or drops work the designer
// or another program made is asked with No as its default (the toolkit's box
// then answers No to Return; CToolkitPromptsTest), and the save question,
// whose Yes keeps work, with Yes.

#include "CEditorWnd.h"
#include "CXmlSourceDialog.h"
#include "Map/CMap.h"
#include "support/CapturedStderr.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <wx/stc/stc.h>

#include <string>
#include <vector>

namespace
{
using Prompt = CRecordingPrompts::Prompt;

enum class EWriteRoad
{
    Save,
    SaveAsOntoItsOwnFile,
    ClosesYes,
    Apply,
    ApplyOverNewerWork,
    NewOverTypedText
};

struct AskedQuestion
{
    const char* text; // the start of the question's text
    bool noTheDefault;
};

struct WriteRoadCase
{
    const char* name;
    EWriteRoad road;
    std::vector<int> answers; // to the questions, in order
    std::vector<AskedQuestion> questions;
};

void PrintTo(const WriteRoadCase& c, std::ostream* out)
{
    *out << c.name;
}

const char* const kAskedToSave = "Do you want to save your map?";
const char* const kAskedChangedOnDisk = "The file LEVEL changed on disk since it was opened.";
const char* const kAskedAlreadyExists = "The file LEVEL already exists.";
const char* const kAskedMapChanged = "The map LEVEL has changed since this text was taken.";
const char* const kAskedDropEdits = "The XML source has edits that are not applied.";

class CEditorWndQuestionDefaultsTest : public testing::TestWithParam<WriteRoadCase>
{
protected:
    // A bush clicked onto the canvas, as the designer places one.
    void PlaceABush(float x)
    {
        mClicks.Select(mHarness.Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE,
                       {"data/maps/doodahs/bush.png"});
        mClicks.Click(x, 3.0f);
    }

    // The question's text with the map's file in it.
    wxString Named(const char* text) const
    {
        wxString named = wxString::FromUTF8(text);
        named.Replace("LEVEL", wxString::FromUTF8(mLevel));
        return named;
    }

    void Take(EWriteRoad road)
    {
        CRecordingPrompts& prompts = mHarness.Prompts();
        switch (road)
        {
        case EWriteRoad::Save:
            mHarness.ChooseMenuItem("File", "Save");
            break;
        case EWriteRoad::SaveAsOntoItsOwnFile:
            prompts.mFileAnswers.push_back(wxString::FromUTF8(mLevel));
            mHarness.ChooseMenuItem("File", "Save as...");
            break;
        case EWriteRoad::ClosesYes:
            mHarness.Frame().Close();
            break;
        case EWriteRoad::Apply:
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
            mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
            break;
        case EWriteRoad::ApplyOverNewerWork:
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
            PlaceABush(4.0f);
            mHarness.ClickXmlSourceTool(CXmlSourceDlg::APPLY_TOOL);
            break;
        case EWriteRoad::NewOverTypedText:
            mHarness.ChooseMenuItem("Edit", "Show XML Source");
            mHarness.Frame().mXmlSourceDialog->mTextCtrl->AppendText("\n<!-- typed -->");
            mHarness.ChooseMenuItem("File", "New");
            break;
        }
    }

    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
    TempFolder mTemp;
    const std::string mLevel = mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml"));
};
} // namespace

// The map's own file, with the designer's unsaved bush, changed by another
// program: each road asks its questions, answered so that the next is asked
// and the last is answered No; the other program's change stays.
TEST_P(CEditorWndQuestionDefaultsTest, AQuestionWhoseYesWritesOverWorkHasNoAsItsDefault)
{
    const WriteRoadCase& c = GetParam();
    CapturedStderr captured;
    mHarness.OpenMap(mLevel);
    PlaceABush(3.0f);
    const std::string others = ReadWholeFile(mLevel) + "<!-- another program's -->\n";
    mTemp.Write("level.xml", others);

    CRecordingPrompts& prompts = mHarness.Prompts();
    prompts.mPrompts.clear();
    prompts.mMessageAnswers.assign(c.answers.begin(), c.answers.end());
    Take(c.road);

    std::vector<Prompt> asked;
    for (const Prompt& prompt : prompts.mPrompts)
        if (prompt.kind == Prompt::MessageBox)
            asked.push_back(prompt);
    ASSERT_EQ(asked.size(), c.questions.size());
    for (size_t i = 0; i < asked.size(); ++i)
    {
        SCOPED_TRACE(c.questions[i].text);
        EXPECT_TRUE(asked[i].text.StartsWith(Named(c.questions[i].text))) << asked[i].text;
        EXPECT_EQ(asked[i].style & wxYES_NO, wxYES_NO);
        EXPECT_EQ((asked[i].style & wxNO_DEFAULT) != 0, c.questions[i].noTheDefault);
    }
    EXPECT_TRUE(mHarness.IsFrameOpen());
    EXPECT_EQ(ReadWholeFile(mLevel), others);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, CEditorWndQuestionDefaultsTest,
    testing::Values(WriteRoadCase{"Save", EWriteRoad::Save, {wxNO}, {{kAskedChangedOnDisk, true}}},
                    WriteRoadCase{"SaveAsOntoItsOwnFile",
                                  EWriteRoad::SaveAsOntoItsOwnFile,
                                  {wxYES, wxNO},
                                  {{kAskedAlreadyExists, true}, {kAskedChangedOnDisk, true}}},
                    WriteRoadCase{"ClosesYes",
                                  EWriteRoad::ClosesYes,
                                  {wxYES, wxNO},
                                  {{kAskedToSave, false}, {kAskedChangedOnDisk, true}}},
                    WriteRoadCase{"Apply", EWriteRoad::Apply, {wxNO}, {{kAskedChangedOnDisk, true}}},
                    WriteRoadCase{"ApplyOverNewerWork",
                                  EWriteRoad::ApplyOverNewerWork,
                                  {wxYES, wxNO},
                                  {{kAskedMapChanged, true}, {kAskedChangedOnDisk, true}}},
                    WriteRoadCase{"NewOverTypedText",
                                  EWriteRoad::NewOverTypedText,
                                  {wxNO, wxNO},
                                  {{kAskedToSave, false}, {kAskedDropEdits, true}}}),
    [](const testing::TestParamInfo<WriteRoadCase>& info) { return std::string(info.param.name); });
