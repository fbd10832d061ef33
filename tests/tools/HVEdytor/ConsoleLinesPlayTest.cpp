// Lines a designer types at the console of the editor's canvas, over the
// designer's map and over a game of the sample: a line refused to keep the
// map's work ends no later script, and the boss fight the game started goes
// on as it was when a line names its boss again.
#include "CEditorWnd.h"
#include "GUI/BossHud.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayerManager.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "audio/CAudioManager.h"
#include "audio/CMusicPlayer.h"
#include "console/CConsole.h"
#include "support/CapturedStderr.h"
#include "support/ConsoleTestSupport.h"
#include "support/TempFolder.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

namespace
{
class ConsoleLinesPlayTest : public testing::Test
{
protected:
    ConsoleLinesPlayTest() : mHarness(CEditorHarness::EGame::Shipped) {}

    static CLogic* Logic() { return CLogic::GetSingleton(); }
    static Map::CMap* Map() { return Map::CMapManager::GetSingleton()->GetCurrentMap(); }
    CEditorWnd& Frame() { return mHarness.Frame(); }

    CEditorHarness mHarness;
    CCanvasClicks mClicks{mHarness};
    TempFolder mTemp;
};
} // namespace

// The designer's "start-new-game" over unsaved work is refused; the script
// typed next, which saves the map and then starts the game, runs whole.
TEST_F(ConsoleLinesPlayTest, AScriptTypedAfterARefusedLineRunsWhole)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    const std::string level = mTemp.Write("level.xml", ReadWholeFile("data/maps/test.xml"));
    mHarness.OpenMap(level);
    mClicks.Select(Frame().doodahsTree, CEditorWnd::DOODAHS_PAGE, {"data/maps/doodahs/bush.png"});
    const size_t sprites = Map()->GetSprites().size();
    mClicks.Click(6.5f, 3.5f);
    ASSERT_EQ(Map()->GetSprites().size(), sprites + 1);
    ASSERT_TRUE(Map()->IsModified());

    mHarness.FocusCanvas();
    size_t mark = ConsoleTest::OutputMark();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    const std::wstring refusal = ConsoleTest::Joined(ConsoleTest::OutputSince(mark));
    EXPECT_NE(refusal.find(L"error: start-new-game:"), std::wstring::npos) << WStringToUtf8(refusal);
    EXPECT_EQ(Logic()->GetState(), L"editor");
    EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);

    ConsoleTest::WriteFile("data/console/keep-and-play.console", "save-map " + level + "\nstart-new-game\n");
    mark = ConsoleTest::OutputMark();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("exec keep-and-play"));
    ASSERT_TRUE(mHarness.RunUntil([] { return Logic()->GetState() == L"playing"; }));
    EXPECT_NE(ReadWholeFile(level).find("data/maps/doodahs/bush.png"), std::string::npos)
        << "the map was saved";
    EXPECT_NE(CPlayerManager::GetSingleton()->GetPlayer(0), nullptr);
    EXPECT_TRUE(Frame().GameHasCanvas());
    EXPECT_EQ(ProblemLines(WStringToUtf8(ConsoleTest::Joined(ConsoleTest::OutputSince(mark)))),
              std::vector<std::string>{});
    for (const std::string& line : ProblemLines(captured.Text()))
        EXPECT_NE(line.find("error: start-new-game:"), std::string::npos) << line;
}

// The Walker King's fight, begun as a player comes near, and then
// "start-boss-fight walker-king": the boss bar still names him, his music
// plays on, and he keeps the sight of his fight and comes for the player.
TEST_F(ConsoleLinesPlayTest, NamingTheBossBeingFoughtChangesNothingOfItsFight)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    mHarness.FocusCanvas();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    auto* king = dynamic_cast<CEnemy*>(CPhysicalManager::GetSingleton()->FindPhysical(L"walker-king"));
    ASSERT_NE(king, nullptr);
    ASSERT_NE(king->GetAI(), nullptr);
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("set-physical-position player0 37 16.5"));
    CBossManager* bosses = CBossManager::GetSingleton();
    ASSERT_TRUE(mHarness.RunUntil([bosses, king] { return bosses->mActiveBoss.Get() == king; }));
    const GUI::BossHud& bar = Logic()->mGameScreens.mBossHud;
    ASSERT_TRUE(mHarness.RunUntil([&bar] { return bar.mWindow && bar.mWindow->mVisible; }));
    const Audio::CMusicPlayer* music = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
    const System::Resource::CMusic* song = music->GetCurrent();
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(king->GetAI()->GetSight(), CActorAI::kUnlimitedSight);

    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-boss-fight walker-king"));
    ASSERT_TRUE(mHarness.RunFrames(3));
    EXPECT_EQ(bosses->mActiveBoss.Get(), king);
    EXPECT_TRUE(bar.mWindow->mVisible);
    ASSERT_NE(bar.mNameText, nullptr);
    EXPECT_EQ(bar.mNameText->mText, L"The Walker King");
    EXPECT_EQ(music->GetCurrent(), song);
    EXPECT_EQ(king->GetAI()->GetSight(), CActorAI::kUnlimitedSight);
    EXPECT_FALSE(king->GetAI()->KeepsToItsPlace());

    // The first key lets the world run: the king comes for the player.
    mHarness.PressKey(GDK_KEY_x);
    const sf::Vector2f post = king->mPosition;
    EXPECT_TRUE(mHarness.RunUntil([king, post] { return king->mPosition != post; }));
    EXPECT_EQ(bosses->mActiveBoss.Get(), king);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>{});
}
