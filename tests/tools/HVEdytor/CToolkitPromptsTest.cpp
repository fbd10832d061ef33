#include "CToolkitPrompts.h"
#include "CEditorWnd.h"
#include "CMapSizeDlg.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CPromptSteps.h"
#include "tools/support/ShownWindow.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>

#include <X11/keysym.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
struct PromptCase
{
    const char* title;
    std::function<int()> show;
    int cancelled; // what the prompt gives back when cancelled
};

struct KeyAnswerCase
{
    const char* name;
    long style;
    std::vector<unsigned long> keys;
    int answer;
};
} // namespace

// The program ends the toolkit's prompts while they are up (a close asked
// under them): the message box, which runs GTK's own modal loop, the file
// dialog and the editor's own dialogs each give back what their Cancel gives.
TEST(CToolkitPrompts, EndShownEndsEachKindOfPromptAsCancelled)
{
    CEditorHarness harness;
    CToolkitPrompts prompts;
    wxWindow* frame = &harness.Frame();
    CMapSizeDlg* size = new CMapSizeDlg(frame, wxID_ANY, "Map size", wxDefaultPosition, wxSize(175, 131));
    wxString path = "start.xml";
    const PromptCase cases[] = {
        {"Question",
         [&] { return prompts.ShowMessage(frame, "Do you want to save?", "Question", wxYES_NO | wxCANCEL); },
         wxCANCEL},
        {"Warning",
         [&] { return prompts.ShowMessage(frame, "Look out.", "Warning", wxICON_EXCLAMATION | wxOK); },
         wxCANCEL},
        {"Select map file",
         [&] { return prompts.ChooseFile(frame, "Select map file", "*.xml", wxFD_SAVE, path) ? 1 : 0; }, 0},
        {"Map size", [&] { return prompts.ShowModal(size); }, wxID_CANCEL},
    };
    for (const PromptCase& c : cases)
    {
        SCOPED_TRACE(c.title);
        const CPromptSteps steps({{std::string("the prompt \"") + c.title + "\"", [&]
                                   {
                                       if (!ShownWindow(c.title))
                                           return false;
                                       prompts.EndShown();
                                       return true;
                                   }}});
        EXPECT_EQ(c.show(), c.cancelled);
        EXPECT_TRUE(steps.AllDone());
        EXPECT_TRUE(harness.RunUntil([&] { return ShownWindow(c.title) == nullptr; }));
    }
    EXPECT_EQ(path, "start.xml");
}

// What the toolkit's question does with the keys a user presses on it. A
// question whose Yes writes over work asks with No as its default: Return
// answers No, Escape closes it unanswered (Cancel, which such a question
// takes as its No), and only Yes's mnemonic (Alt+Y) answers Yes. The save
// question keeps Yes as its default, so Return saves.
TEST(CToolkitPrompts, ReturnAndEscapeAnswerAsTheDefaultSaysAndTheMnemonicAnswersYes)
{
    CEditorHarness harness;
    CToolkitPrompts prompts;
    wxWindow* frame = &harness.Frame();
    const long replacing = IUserPrompts::kWritesOverQuestion;
    // The save question's own style.
    const long saving = wxYES_NO | wxCANCEL | wxCENTRE;
    const KeyAnswerCase cases[] = {
        {"Return on a question of No", replacing, {XK_Return}, wxNO},
        {"Escape on a question of No", replacing, {XK_Escape}, wxCANCEL},
        {"Alt+Y on a question of No", replacing, {XK_Alt_L, XK_y}, wxYES},
        {"Alt+N on a question of No", replacing, {XK_Alt_L, XK_n}, wxNO},
        {"Return on the save question", saving, {XK_Return}, wxYES},
        {"Escape on the save question", saving, {XK_Escape}, wxCANCEL},
    };
    for (const KeyAnswerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CPromptSteps steps(CPromptSteps::TypeOn("Question", c.keys));
        EXPECT_EQ(
            prompts.ShowMessage(frame, "The file changed.\nDo you want to replace it?", "Question", c.style),
            c.answer);
        EXPECT_TRUE(steps.AllDone());
        EXPECT_TRUE(harness.RunUntil([&] { return ShownWindow("Question") == nullptr; }));
    }
}
