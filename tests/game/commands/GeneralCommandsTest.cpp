/*
 * Checks the general console commands by the lines they print and by the flags, modes and names
 * they leave in the engine's singletons. Many tests walk a table of cases, each a command line
 * with its expected output, and some of these tables depend on their order because a mode set by
 * one case is still there in the next. Long output is wrapped by the console, so it is joined into
 * one string before it is compared. The last test needs no console and tries the choice of
 * screenshot names in a temporary folder.
 */
#include "commands/GeneralCommands.h"
#include "CClock.h"
#include "CGame.h"
#include "CLocalizator.h"
#include "CTimeManipulator.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "Logic/CLogic.h"
#include "Rendering/Particles/CParticlePool.h"
#include "Rendering/PostProcessing/CFader.h"
#include "Rendering/PostProcessing/CPostProcessing.h"
#include "Utils/Random.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/ScopedWorkingDir.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace ConsoleTest;

namespace
{
// Starts just the console. A test that needs a locale, a logic state or a post effect sets it up
// itself.
class GeneralCommandsTest : public testing::Test
{
protected:
    void SetUp() override { StartConsole(); }
};
} // namespace

TEST_F(GeneralCommandsTest, PauseAndFreezeSetTheEngineFlags)
{
    CGame* game = CGame::GetSingleton();
    Execute(L"pause");
    EXPECT_TRUE(game->mPaused);
    Execute(L"unpause");
    EXPECT_FALSE(game->mPaused);
    // Cleared by hand first, so the true below can come from nothing but the command.
    game->mFrozen = false;
    EXPECT_TRUE(Execute(L"freeze").empty());
    EXPECT_TRUE(game->mFrozen);
}

TEST_F(GeneralCommandsTest, UnfreezeLetsTheWorldRunExceptInTheEditor)
{
    CGame* game = CGame::GetSingleton();
    game->mFrozen = true;
    CLogic::GetSingleton()->SetState(L"playing", L"set-logic-state");
    EXPECT_TRUE(Execute(L"unfreeze").empty());
    EXPECT_FALSE(game->mFrozen);
    CLogic::GetSingleton()->SetState(L"editor", L"set-logic-state");
    // The first unfreeze left the flag false, so the true checked below does not come from the
    // start of the test: in the editor state the world ends up frozen, and the command says why.
    EXPECT_EQ(Execute(L"unfreeze"),
              std::vector<std::wstring>{L"unfreeze: the editor keeps the world frozen"});
    EXPECT_TRUE(game->mFrozen);
}

TEST_F(GeneralCommandsTest, TimeSwitchesTheScalingMode)
{
    const std::wstring usage =
        L"usage: time [<slower, faster, reverse (do NOT use reverse - it's just for fun ;p)>] - "
        L"no args returns time to normal";
    struct Case
    {
        const wchar_t* line;
        int mode;
        std::vector<std::wstring> output;
    };
    // The order matters, as the mode carries over. "time sideways" is not understood and leaves
    // Reverse from the line before it. "time" without an argument goes back to Normal, and so does
    // a line with two arguments, which is handled like one with none.
    const Case cases[] = {
        {L"time slower", CTimeManipulator::Slower, {L"Bullet time ON!"}},
        {L"time faster", CTimeManipulator::Faster, {L"Shift time ON!"}},
        {L"time reverse", CTimeManipulator::Reverse, {L"Reverse time ON! What have you done, you fool!"}},
        {L"time sideways", CTimeManipulator::Reverse, {usage}},
        {L"time", CTimeManipulator::Normal, {L"Time is back to normal", usage}},
        {L"time slower faster", CTimeManipulator::Normal, {L"Time is back to normal", usage}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        std::vector<std::wstring> out = Execute(c.line);
        EXPECT_EQ(CTimeManipulator::GetSingleton()->GetMode(), c.mode);
        // The usage line is longer than the console's line width: join it back.
        std::wstring joined;
        for (const std::wstring& line : out)
            joined += line + L"\n";
        // The expected lines are put together without a separator. For "time" this gives "Time is
        // back to normal" directly followed by the usage text.
        std::wstring expected;
        for (const std::wstring& line : c.output)
            expected += line;
        // Takes out the breaks added above, so it makes no difference whether a piece ended at a
        // real line or where the console wrapped it.
        joined.erase(std::remove(joined.begin(), joined.end(), L'\n'), joined.end());
        EXPECT_EQ(joined, expected);
    }
}

TEST_F(GeneralCommandsTest, UsageAndNotFoundLines)
{
    CLocalizator::GetSingleton()->LoadLocale(FixtureData::Path("locale/console-test.xml").string());
    struct Case
    {
        const wchar_t* line;
        std::wstring output;
    };
    const Case cases[] = {
        {L"exec", L"usage: exec folder_name/file_name"},
        {L"load-resource image", L"usage: load-resource <type> <name> <key1> <value1> <key2> <value2> ..."},
        {L"load-resource image i key",
         L"usage: load-resource <type> <name> <key1> <value1> <key2> <value2> ..."},
        {L"load-resource shader s", L"Unknown resource type: shader"},
        {L"play-music", L"usage: play-music <name>"},
        {L"play-music none", L"failed to play music - none not found (is this resource loaded?)"},
        {L"stop-music", L"usage: stop-music <name>"},
        {L"stop-music none", L"failed to stop music - none not found"},
        {L"play-sound", L"usage: play-sound <filename>"},
        {L"play-sound none", L"failed to play sound - none not found"},
        {L"load-playlist", L"usage: <filename>"},
        {L"set-video-mode 800 600 0", L"usage: set-video-mode <width> <height> <fullscreen> <bpp>"},
        {L"set-video-mode 800 wide 0 32", L"usage: set-video-mode <width> <height> <fullscreen> <bpp>"},
        {L"set-video-mode 0 600 0 32", L"set-video-mode: 0x600 32 bpp is not a video mode of this display"},
        {L"show-cursor", L"usage: show-cursor true(1)/false(0)"},
        {L"show-cursor maybe", L"usage: show-cursor true(1)/false(0)"},
        {L"show-loadingscreen", L"usage: show-loadingscreen true(1)/false(0)"},
        {L"gui-show-menu", L"usage: gui-show-menu menu-name"},
        {L"set-logic-state", L"deprecated, prosze nie uzywacusage: set-logic-state <statename>"},
        {L"echo $NO_SUCH_KEY plain", L"??? plain "},
        {L"echo", L""},
        {L"no-such-command", L"Unrecognized command: no-such-command"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Joined(Execute(c.line)), c.output);
    }
}

TEST_F(GeneralCommandsTest, SetLogicStateStoresTheName)
{
    // The notice is all that is printed, yet the command still takes effect, as the two checks
    // below show.
    EXPECT_EQ(Execute(L"set-logic-state playing"),
              std::vector<std::wstring>{L"deprecated, prosze nie uzywac"});
    EXPECT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    // Entering the state "playing" also brings up the game screen named "hud".
    EXPECT_EQ(CLogic::GetSingleton()->mGameScreens.GetLastShown(), L"hud");
}

TEST_F(GeneralCommandsTest, HelpListsTheTablesInOrder)
{
    const std::vector<std::wstring> out = Execute(L"help");
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], L"Printing commands:");
    // Every registered command once, in the order of registration, on lines
    // filled up to the console's width: a line ends where the next name
    // would not fit.
    const size_t width = CConsole::GetSingleton()->GetLineWidth();
    std::vector<std::wstring> listed;
    // Starts at 1 to skip the heading. The names are gathered in the order printed, for the
    // comparison with the registry after the loop.
    for (size_t i = 1; i < out.size(); ++i)
    {
        SCOPED_TRACE(out[i]);
        EXPECT_LE(out[i].size(), width);
        std::wistringstream words(out[i]);
        for (std::wstring word; words >> word;)
            listed.push_back(word);
        // The last line has no next name to measure, so it may be shorter than the rule asks.
        if (i + 1 < out.size())
        {
            // The position of the first space is the length of the next line's first name, and the
            // 1 is for the space before it. With a width of 80, a line of 70 may be followed by a
            // name of 10, since 70 + 10 + 1 = 81 does not fit, but not by one of 9.
            EXPECT_GT(out[i].size() + out[i + 1].find(L' ') + 1, width);
        }
    }
    std::vector<std::wstring> registered;
    for (const CommandEntry& entry : CCommands::GetSingleton()->GetCommands())
        registered.push_back(entry.name);
    // Comparing the whole lists finds a name that is missing, printed twice or out of place.
    EXPECT_EQ(listed, registered);
    // The built-in commands, the general table and the map table come first,
    // in that order.
    const std::vector<std::wstring> first = {L"help",
                                             L"man",
                                             L"delay",
                                             L"exec",
                                             L"print-screen",
                                             L"capture-screen",
                                             L"clean",
                                             L"quit",
                                             L"clock-info",
                                             L"echo",
                                             L"add-effect-commands",
                                             L"load-resource",
                                             L"play-music",
                                             L"stop-music",
                                             L"pause",
                                             L"unpause",
                                             L"freeze",
                                             L"unfreeze",
                                             L"toggle-fx",
                                             L"set-video-mode",
                                             L"particles-info",
                                             L"play-sound",
                                             L"show-gui",
                                             L"set-logic-state",
                                             L"clear-logic",
                                             L"load-playlist",
                                             L"time",
                                             L"start-new-game",
                                             L"exit-to-main-menu",
                                             L"show-cursor",
                                             L"show-loadingscreen",
                                             L"list-vfs-contents",
                                             L"force-load-all",
                                             L"vfs-extract",
                                             L"vfs-add",
                                             L"vfs-remove",
                                             L"vfs-save",
                                             L"vfs-load",
                                             L"vfs-contains",
                                             L"vfs-clear",
                                             L"gui-show-menu",
                                             L"load-map",
                                             L"preload-map",
                                             L"unload-map",
                                             L"print-scene-stats",
                                             L"create-wall",
                                             L"show-region",
                                             L"editor-help",
                                             L"save-map",
                                             L"save-empty-map",
                                             L"delete-region",
                                             L"generate-random-map"};
    // The range below takes as many names as first holds. A shorter list must end the test here,
    // or the iterator would run past the end.
    ASSERT_GE(listed.size(), first.size());
    EXPECT_EQ(
        std::vector<std::wstring>(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(first.size())),
        first);
}

TEST_F(GeneralCommandsTest, ClockInfoPrintsFourLinesAndCleanEmptiesTheLog)
{
    CClock* clock = CClock::GetSingleton();
    // The counters are set by hand to make the output predictable: 50 frames in 2 seconds give the
    // average 25.
    clock->mCurrentFPS = 30.0f;
    clock->mFrameCount = 50;
    clock->mTotalTime = 2.0f;
    // The generator's first four numbers from seed 1: 41, 18467, 6334 and
    // 26500, drawn in that order.
    EngineSeedRand(1);
    // In both lines of random numbers the right-hand value is drawn before the left-hand one. 41
    // becomes num(0..1) and 18467 becomes num(-1..1); then 6334 gives num(1..10) as 6334 % 10 + 1
    // = 5, and 26500 is printed as it is. A change in the order of the draws changes these lines.
    EXPECT_EQ(Execute(L"clock-info"), (std::vector<std::wstring>{
                                          L"Current FPS=30.000000 Average FPS=25.000000",
                                          L"Frames count: 50 Time: 2.000000",
                                          L"Float Random num(-1..1): 0.127205 num(0..1): 0.001251",
                                          L"Random num(0..RAND_MAX): 26500 num(1..10): 5",
                                      }));
    // Without time gone by the average is 0.
    clock->mTotalTime = 0.0f;
    // Just the first line is compared, because the random numbers have moved on since the seed.
    EXPECT_EQ(Execute(L"clock-info").at(0), L"Current FPS=30.000000 Average FPS=0.000000");
    // Sent straight to CCommands, and the log is then read from the console, since it is the log
    // as a whole that must be empty and not the output of one command.
    CCommands::GetSingleton()->Execute(L"clean", ECommandTrust::Full);
    EXPECT_TRUE(CConsole::GetSingleton()->GetOutput().empty());
}

TEST_F(GeneralCommandsTest, ToggleFxSwitchesThePostEffects)
{
    // Answers that there are no shaders, whatever the machine can do, so that "mode shd" below
    // takes the software path everywhere.
    pfx::CPostProcessing::SetShaderSupportQuery([]() { return false; });
    pfx::CPostProcessing* post = pfx::CPostProcessing::GetSingleton();
    struct Case
    {
        const wchar_t* line;
        std::wstring output;
    };
    // The cases share one set of effects, and the checks after the loop look at what all of them
    // leave behind. A line with a bad option prints its usage and changes nothing: "light dim"
    // comes after "light on", and the light must still be on.
    const Case cases[] = {
        {L"toggle-fx", L"usage: toggle-fx <mode, fade, light, hole, colorize> [options]"},
        {L"toggle-fx light on", L""},
        {L"toggle-fx light dim", L"usage: toggle-fx light <on, off>"},
        {L"toggle-fx experiment on", L""},
        {L"toggle-fx colorize off", L""},
        {L"toggle-fx fade sideways", L"usage: toggle-fx fade <in, out>"},
        {L"toggle-fx mode shd", L"Shadery nie dostepne, uruchamiam Software Effects!"},
        {L"toggle-fx mode xyz", L"usage: toggle-fx mode <type: rtt, shd or non>"},
        {L"toggle-fx sparkle on", L"usage: toggle-fx <mode, fade, light, hole, colorize> [options]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Joined(Execute(c.line)), c.output);
    }
    EXPECT_TRUE(post->GetEffect("light")->mEnabled);
    // The command's word "experiment" switches the effect that is stored under the name "nm".
    EXPECT_TRUE(post->GetEffect("nm")->mEnabled);
    EXPECT_FALSE(post->GetEffect("colorize")->mEnabled);
    EXPECT_TRUE(Execute(L"toggle-fx fade out").empty());
    EXPECT_EQ(dynamic_cast<pfx::effect::CFader*>(post->GetEffect("fade"))->mDirection,
              pfx::effect::CFader::FadeOut);
    // Asking for shd ended in software mode, and the unknown type xyz that followed did not change
    // it.
    EXPECT_EQ(post->GetMode(), pfx::CPostProcessing::ModeSoftware);
    EXPECT_EQ(Execute(L"toggle-fx mode non"), std::vector<std::wstring>{L"Wylaczone wszystkie efekty."});
    EXPECT_EQ(post->GetMode(), pfx::CPostProcessing::ModeOff);
    // The query is static and would outlive this test, so the lambda is taken out again. The
    // checks above do not end the test when they fail, so this line is still reached.
    pfx::CPostProcessing::SetShaderSupportQuery(nullptr);
}

TEST_F(GeneralCommandsTest, ShowCursorShowsOnTrueAndHidesOnFalse)
{
    GUI::CImageBox* cursor = GUI::CRoot::GetSingleton()->mCursor.Get();
    ASSERT_NE(cursor, nullptr);
    // True and false alternate, so from the second case on each line has to change what the one
    // before it set.
    const struct
    {
        const wchar_t* line;
        bool visible;
    } cases[] = {{L"show-cursor true", true},
                 {L"show-cursor 0", false},
                 {L"show-cursor 1", true},
                 {L"show-cursor false", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(Execute(c.line).empty());
        EXPECT_EQ(cursor->mVisible, c.visible);
    }
}

TEST_F(GeneralCommandsTest, ParticlesInfoPrintsThePoolCounters)
{
    // The pool is fetched before the command reads its counters. No particle has been made, so all
    // four are 0. The command prints two lines, and joining them puts "0" right against "ilosc".
    part::CParticlePool::GetSingleton();
    EXPECT_EQ(
        Joined(Execute(L"particles-info")),
        L"Ilość cząsteczek: obecnie - 0, maksymalnie - 0ilosc wywolan create - 0, ilosc wywołan release- 0");
}

TEST_F(GeneralCommandsTest, AddEffectCommandsRegistersTheTableOnce)
{
    // Taken before the table is registered, so the first run accounts for the 6 and the second
    // must add nothing.
    const size_t before = CCommands::GetSingleton()->GetCommands().size();
    Execute(L"add-effect-commands");
    Execute(L"add-effect-commands");
    // Its six commands, once.
    EXPECT_EQ(CCommands::GetSingleton()->GetCommands().size(), before + 6);
}

TEST(ScreenshotNames, ASecondShotInTheSameSecondGetsASuffix)
{
    TempFolder folder;
    const std::string user = folder.Path().string();
    // The function picks a free name and does not create the file. The test writes each file
    // itself, and it is the existing file that moves the next answer on: no suffix, then -1, then
    // -2.
    EXPECT_EQ(FreeScreenshotPath(user, "_1"), user + "/screenshot_1.jpg");
    folder.Write("screenshot_1.jpg", "x");
    EXPECT_EQ(FreeScreenshotPath(user, "_1"), user + "/screenshot_1-1.jpg");
    folder.Write("screenshot_1-1.jpg", "x");
    EXPECT_EQ(FreeScreenshotPath(user, "_1"), user + "/screenshot_1-2.jpg");
}
