#include "CEditorWnd.h"
#include "CToolkitPrompts.h"
#include "Map/CMap.h"
#include "support/CapturedStderr.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CPromptSteps.h"
#include "tools/support/DisplayCloseRequest.h"
#include "tools/support/PlayProblems.h"
#include "tools/support/ShownWindow.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace
{
const char* const kClosesQuestion = "Do you want to save your map?";

struct CloseAgainCase
{
    const char* name;
    bool forced; // the second close cannot be refused (a session's end)
    int answer;  // to the first close's question, after the second close
    bool closes;
    bool saved;
};

void PrintTo(const CloseAgainCase& c, std::ostream* out)
{
    *out << c.name;
}

struct PromptCloseBoxCase
{
    const char* name;
    const char* title; // of the prompt's window
    const char* menu;
    const char* item; // the command that shows it
};

class CEditorWndCloseAgainTest : public testing::TestWithParam<CloseAgainCase>
{
protected:
    CEditorHarness mHarness;
    TempFolder mTemp;
};

} // namespace

// A close asked while the close's own question is up is that close: the
// question stays up and its answer stands. A close that cannot be refused
// (a session's end) makes the close under way go on whatever the answer,
// but a Yes still saves first.
TEST_P(CEditorWndCloseAgainTest, ACloseAskedDuringTheClosesQuestionIsTheSameClose)
{
    const CloseAgainCase& c = GetParam();
    CapturedStderr captured;
    CRecordingPrompts& prompts = mHarness.Prompts();
    const std::string original = ReadWholeFile("data/maps/test.xml");
    const std::string level = mTemp.Write("level.xml", original);
    mHarness.OpenMap(level);
    Map::CMap* map = MapTest::Current();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->SetTile(0, 0, "ba"));
    const std::string edited = MapTest::Written(*map);

    prompts.mPrompts.clear();
    // The second close comes while the question is up, before it is
    // answered.
    prompts.mWhileShown = [&]
    {
        if (prompts.mPrompts.size() == 1 && prompts.mPrompts[0].text == kClosesQuestion)
            mHarness.Frame().Close(c.forced);
    };
    prompts.mMessageAnswers = {c.answer};
    mHarness.Frame().Close();

    if (c.closes)
    {
        EXPECT_TRUE(mHarness.RunUntil([this] { return !mHarness.IsFrameOpen(); }));
    }
    else
    {
        ASSERT_TRUE(mHarness.RunFrames(3));
        EXPECT_TRUE(mHarness.IsFrameOpen());
    }
    ASSERT_EQ(prompts.mPrompts.size(), 1u);
    EXPECT_EQ(prompts.mPrompts[0].text, kClosesQuestion);
    EXPECT_FALSE(prompts.mPrompts[0].ended);
    EXPECT_EQ(ReadWholeFile(level), c.saved ? edited : original);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CEditorWndCloseAgainTest,
    testing::Values(CloseAgainCase{"AnotherCloseThenCancelKeepsTheFrame", false, wxCANCEL, false, false},
                    CloseAgainCase{"AnotherCloseThenYesSavesAndCloses", false, wxYES, true, true},
                    CloseAgainCase{"ASessionsEndThenYesSavesAndCloses", true, wxYES, true, true},
                    CloseAgainCase{"ASessionsEndThenCancelClosesUnsaved", true, wxCANCEL, true, false}),
    [](const testing::TestParamInfo<CloseAgainCase>& info) { return std::string(info.param.name); });

// The toolkit's own message box runs GTK's modal loop, under which the
// main frame's close box reached no one. It ends the box as cancelled, and
// with it the command; the close then asks as it always does (here nothing,
// without a map).
TEST(CEditorWndCloseBoxTest, TheCloseBoxClosesTheFrameUnderTheToolkitsMessageBox)
{
    CEditorHarness harness;
    CapturedStderr captured;
    CToolkitPrompts toolkitPrompts;
    IUserPrompts::Install(&toolkitPrompts);
    const CPromptSteps steps({{"the About box \":C\"", [&harness]
                               {
                                   if (!ShownWindow(":C"))
                                       return false;
                                   CEditorHarness::CloseByItsBox(&harness.Frame());
                                   return true;
                               }}});
    harness.ChooseMenuItem("Other", "About");
    EXPECT_TRUE(steps.AllDone());
    EXPECT_TRUE(harness.RunUntil([&] { return !harness.IsFrameOpen(); }));
    EXPECT_EQ(ShownWindow(":C"), nullptr);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// A prompt's own close box (a message box's, a file dialog's) cancels that
// prompt and nothing more: only the main frame's close box closes the editor
// from under a prompt.
TEST(CEditorWndCloseBoxTest, APromptsOwnCloseBoxCancelsThatPromptOnly)
{
    CEditorHarness harness;
    CapturedStderr captured;
    CToolkitPrompts toolkitPrompts;
    IUserPrompts::Install(&toolkitPrompts);
    const PromptCloseBoxCase cases[] = {
        {"the message box", ":C", "Other", "About"},
        {"the file dialog", "Select map file", "File", "Open"},
    };
    for (const PromptCloseBoxCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CPromptSteps steps({{std::string("the prompt \"") + c.title + "\"", [&]
                                   {
                                       GtkWindow* prompt = ShownWindow(c.title);
                                       if (prompt)
                                           SendCloseRequest(prompt);
                                       return prompt != nullptr;
                                   }}});
        const wxString status = harness.StatusText();
        harness.ChooseMenuItem(c.menu, c.item);
        EXPECT_TRUE(steps.AllDone());
        EXPECT_TRUE(harness.RunUntil([&] { return ShownWindow(c.title) == nullptr; }));
        ASSERT_TRUE(harness.RunFrames(3));
        ASSERT_TRUE(harness.IsFrameOpen());
        EXPECT_EQ(harness.StatusText(), status);
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
