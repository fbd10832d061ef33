#include "tools/support/CEditorHarness.h"

#include "CEditorWnd.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <glib.h>

#include <csignal>

namespace
{
// Whether the exits of the process's children get the default handling.
bool ChildExitsAreHandledByDefault()
{
    struct sigaction current = {};
    sigaction(SIGCHLD, nullptr, &current);
    return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL;
}

volatile std::sig_atomic_t gChildExits = 0;

// Counts the exits of the process's children while it lives.
class ChildExitCounter
{
public:
    ChildExitCounter()
    {
        gChildExits = 0;
        struct sigaction counting = {};
        counting.sa_handler = [](int) { gChildExits = gChildExits + 1; };
        counting.sa_flags = SA_RESTART;
        sigemptyset(&counting.sa_mask);
        sigaction(SIGCHLD, &counting, &mOld);
    }
    ~ChildExitCounter() { sigaction(SIGCHLD, &mOld, nullptr); }
    ChildExitCounter(const ChildExitCounter&) = delete;
    ChildExitCounter& operator=(const ChildExitCounter&) = delete;

    int Exits() const { return gChildExits; }

private:
    struct sigaction mOld = {};
};
} // namespace

// A frame that started a process, as Run starts the game, leaves the default
// handling of child exits behind it; a process that the next test's toolkit
// starts and that ends (a helper of its file chooser, say) then harms
// nothing.
TEST(CEditorHarnessTest, AStartedProcessLeavesNoHandlerOfChildExitsToTheNextTest)
{
    {
        CEditorHarness harness;
        wxProcess process;
        bool ended = false;
        process.Bind(wxEVT_END_PROCESS, [&ended](wxProcessEvent&) { ended = true; });
        ASSERT_GT(wxExecute("true", wxEXEC_ASYNC, &process), 0);
        ASSERT_TRUE(harness.RunUntil([&ended] { return ended; })) << "the process did not end";
        ASSERT_FALSE(ChildExitsAreHandledByDefault()) << "the toolkit watches its processes some other way";
    }
    ASSERT_TRUE(ChildExitsAreHandledByDefault());

    CEditorHarness next;
    gint status = -1;
    ASSERT_TRUE(g_spawn_command_line_sync("true", nullptr, nullptr, &status, nullptr));
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr));
    EXPECT_TRUE(next.RunFrames(2));
}

// The toolkit's file chooser, shown and cancelled, starts no process: the
// test program has no session bus whose helper it would start.
TEST(CEditorHarnessTest, TheToolkitsFileChooserStartsNoProcess)
{
    ChildExitCounter children;
    CEditorHarness harness;
    wxFileDialog dialog(&harness.Frame(), "Open", wxString(), wxString(), "*.xml", wxFD_OPEN);
    dialog.CallAfter(
        [&harness, &dialog]
        {
            EXPECT_TRUE(harness.RunUntilMapped(&dialog)) << "the file chooser did not show";
            dialog.EndModal(wxID_CANCEL);
        });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(harness.RunFrames(2));
    EXPECT_EQ(children.Exits(), 0);
}
