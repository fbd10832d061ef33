#include "CToolkitPrompts.h"
#include "CEditorWnd.h"
#include "CMapSizeDlg.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/ShownWindow.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace
{
struct PromptCase
{
    const char* title;
    std::function<int()> show;
    int cancelled; // what the prompt gives back when cancelled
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
        bool returned = false;
        // Never left waiting for a prompt that did not end.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER,
                   [&](wxTimerEvent&)
                   {
                       if (returned)
                           return;
                       ADD_FAILURE() << "the prompt did not end";
                       if (size->IsModal())
                           size->EndModal(wxID_CANCEL);
                       else if (GtkWindow* window = ShownWindow(c.title); window && GTK_IS_DIALOG(window))
                           gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
                   });
        frame->CallAfter(
            [&]
            {
                EXPECT_TRUE(harness.RunUntil([&] { return ShownWindow(c.title) != nullptr; }))
                    << "the prompt did not show";
                prompts.EndShown();
                guard.StartOnce(10000);
            });
        EXPECT_EQ(c.show(), c.cancelled);
        returned = true;
        EXPECT_TRUE(harness.RunUntil([&] { return ShownWindow(c.title) == nullptr; }));
    }
    EXPECT_EQ(path, "start.xml");
}
