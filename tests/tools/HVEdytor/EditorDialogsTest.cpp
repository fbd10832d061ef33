// Every dialog of the editor shown on screen once, as a user opens it: the
// toolkit has nothing to complain about in their layout.

#include "CEditorWnd.h"
#include "CHelpDialog.h"
#include "CXmlSourceDialog.h"
#include "CXmlSourceDlg.h"
#include "support/CapturedStderr.h"
#include "support/TempFolder.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/toolbar.h>

#include <glib.h>

#include <string>

TEST(EditorDialogs, NoneMakesTheToolkitWarn)
{
    CEditorHarness harness;
    TempFolder folder;
    harness.OpenMap(folder.Write("level.xml", ReadWholeFile("data/maps/test.xml")));

    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());

    // The modal ones, each through its command.
    harness.AnswerOnScreen(wxID_CANCEL);
    harness.ChooseMenuItem("File", "New");
    harness.AnswerOnScreen(wxID_CANCEL);
    harness.ChooseMenuItem("Edit", "Resize map");
    harness.AnswerOnScreen(wxID_CANCEL);
    harness.ChooseMenuItem("Edit", "Random Brush Properties");
    EXPECT_EQ(harness.Prompts().mDialogAnswers.size(), 0u) << "a dialog was not shown";

    // The modeless ones.
    harness.ChooseMenuItem("Edit", "Show XML Source");
    CXmlSourceDialog* source = harness.Frame().mXmlSourceDialog;
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(harness.RunUntilMapped(source));
    wxCommandEvent cancel(wxEVT_TOOL, CXmlSourceDlg::CANCEL_TOOL);
    cancel.SetEventObject(source->mToolBar);
    source->mToolBar->ProcessWindowEvent(cancel);
    EXPECT_FALSE(source->IsShown());

    harness.ChooseMenuItem("Other", "Help");
    CHelpDialog* help = harness.Frame().mHelpDialog;
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(harness.RunUntilMapped(help));
    help->Close();
    EXPECT_TRUE(harness.RunFrames(2));

    // A warning of the toolkit's kind would have been seen.
    g_log("Gtk", G_LOG_LEVEL_WARNING, "the check's own warning");
    const std::string printed = captured.Text();
    const std::string::size_type probe = printed.find("the check's own warning");
    ASSERT_NE(probe, std::string::npos) << "the toolkit's warnings are not captured";
    const std::string before = printed.substr(0, printed.rfind('\n', probe) + 1);
    EXPECT_EQ(before.find("-WARNING"), std::string::npos) << before;
    EXPECT_EQ(before.find("-CRITICAL"), std::string::npos) << before;
}
