#include "tools/support/CEditorHarness.h"

#include "CEditorWnd.h"
#include "CGame.h"
#include "CRand.h"
#include "CSFMLWnd.h"
#include "IFrameListener.h"
#include "Logic/CPlayer.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"
#include "support/GameStateDigest.h"
#include "support/TestEnvironment.h"
#include "tools/support/CCanvasPlayer.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <glib.h>

#include <csignal>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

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

// A new game of the sample played for a few seconds by the same keys every
// time, from a seed of its own: the player walks up to the walkers of the
// north and bolts at them. The order in which the engine's services step,
// which decides the game as much as the keys do, the game as a save keeps
// it, and where the player stands.
std::string PlayTheSameKeys()
{
    CEditorHarness harness(CEditorHarness::EGame::Shipped);
    harness.FocusCanvas();
    CRand::GetSingleton()->Seed(7);
    CCanvasPlayer player(harness);
    player.StartNewGame();
    EXPECT_TRUE(player.WalkTo(sf::Vector2f(9.0f, 15.5f), 0.6f));
    EXPECT_TRUE(player.WalkTo(sf::Vector2f(10.0f, 10.0f), 0.6f));
    for (int cast = 0; cast < 3; ++cast)
    {
        EXPECT_TRUE(player.Face(sf::Vector2f(14.5f, 6.5f)));
        player.Type("ab");
    }
    EXPECT_TRUE(harness.RunFrames(60));
    std::ostringstream played;
    CGame::GetSingleton()->mFrameListeners.ForEach([&played](IFrameListener* listener)
                                                   { played << typeid(*listener).name() << "\n"; });
    if (const CPlayer* hero = CCanvasPlayer::Player())
        played << "player at " << hero->mPosition.x << " " << hero->mPosition.y << ", health "
               << hero->mStats.mHP << ", mana " << hero->mStats.mMana << "\n";
    return played.str() + GameStateDigest();
}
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
    TestEnvironment::RestartEngine();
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

// The same keys play the same game in an engine started afresh after another
// in the same process, as the tests of one process start theirs, whatever
// the first left in the process's memory.
TEST(CEditorHarnessTest, TheSameKeysPlayTheSameGameAfterAnotherInOneProcess)
{
    const std::string first = PlayTheSameKeys();
    TestEnvironment::RestartEngine();
    // What the first game's engine freed is taken in other sizes first.
    std::vector<std::unique_ptr<char[]>> taken;
    for (std::size_t size = 16; size < 4096; size += 24)
        taken.push_back(std::make_unique<char[]>(size));
    EXPECT_EQ(PlayTheSameKeys(), first);
}

// What a test types is what the user types: capitals and the symbols on a
// key's second level come with Shift held.
TEST(CEditorHarnessTest, TypesCapitalsAndSymbolsAsGiven)
{
    CEditorHarness harness;
    harness.FocusCanvas();
    const std::string line = "echo Designer/B.xml _?";
    ASSERT_NO_FATAL_FAILURE(harness.TypeAtConsole(line));
    const std::deque<std::wstring>& history = CConsole::GetSingleton()->GetHistory();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.back(), StringToWString(line));
}

// A busy machine draws few frames a second; a wait for something the game
// does in its own time counts its frames however long they take, and a wait
// that fails ends once its frames are painted.
TEST(CEditorHarnessTest, AWaitForTheGameCountsItsFramesHoweverSlowlyTheyCome)
{
    CEditorHarness harness;
    // The program's own pace and more: fewer than 25 frames a second, so
    // that five seconds of the game take more than five of the wall's.
    harness.Frame().mCanvas->mFrameDelay = 40;
    const int start = harness.PaintCount();
    const int frames = CEditorHarness::FramesIn(5.0f);
    EXPECT_TRUE(harness.RunUntil([&] { return harness.PaintCount() - start >= frames - 1; }, frames));

    harness.Frame().mCanvas->mFrameDelay = 0;
    const int before = harness.PaintCount();
    EXPECT_FALSE(harness.RunUntil([] { return false; }, 10));
    EXPECT_GE(harness.PaintCount() - before, 10);
    EXPECT_LT(harness.PaintCount() - before, 10 + CEditorHarness::FramesIn(1.0f))
        << "the wait went on past its frames";
}
