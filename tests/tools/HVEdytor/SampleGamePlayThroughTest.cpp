// The sample game played in the editor's canvas as a new user plays it, by
// the keys of the keyboard scheme: started at the console, walked across the
// map under a following view, a bolt cast at a walker that bleeds, the
// villager talked to by a strike, the notepad opened by its key, a pause, and
// File > New back to a clean editor. Nothing printed during play may report
// an error or a warning.
#include "CEditorWnd.h"
#include "CGame.h"
#include "CMapSizeDlg.h"
#include "GUI/CDialogDisplayer.h"
#include "GUI/CNotepad.h"
#include "GUI/CWindow.h"
#include "Logic/CBullet.h"
#include "Logic/CEnemy.h"
#include "Logic/CEquipment.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Stats/EAspect.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Effects/CGraphicalEffect.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Utils/StringUtils.h"
#include "console/CConsole.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"

#include <gtest/gtest.h>

#include <wx/spinctrl.h>

#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <set>
#include <sstream>
#include <string>

namespace
{
class SampleGamePlayThroughTest : public testing::Test
{
protected:
    SampleGamePlayThroughTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    static CLogic* Logic() { return CLogic::GetSingleton(); }
    static CPlayer* Player() { return CCanvasPlayer::Player(); }

    // The game window's view in tiles.
    static sf::FloatRect ViewInTiles()
    {
        const sf::View view = CCamera::GetSingleton()->GetView();
        const sf::Vector2f size = view.getSize() / 64.0f;
        return sf::FloatRect(view.getCenter() / 64.0f - size * 0.5f, size);
    }

    // The nearest living walker of the map, or null.
    static CEnemy* NearestWalker()
    {
        CEnemy* nearest = nullptr;
        float best = 0.0f;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        {
            CEnemy* enemy = dynamic_cast<CEnemy*>(physical);
            if (!enemy || enemy->IsDead())
                continue;
            const sf::Vector2f d = enemy->mPosition - Player()->mPosition;
            const float distance = std::hypot(d.x, d.y);
            if (!nearest || distance < best)
            {
                nearest = enemy;
                best = distance;
            }
        }
        return nearest;
    }

    static bool WalkerHurt()
    {
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (CEnemy* enemy = dynamic_cast<CEnemy*>(physical);
                enemy && enemy->mStats.mHP < enemy->mStats.mBase.Get(aMaxHP))
                return true;
        return false;
    }

    static const CGraphicalEffect* BloodSplat()
    {
        for (const auto& effect : CGraphicalEffects::GetSingleton()->GetEffects())
            if (effect->GetDesc().behaviour == "blood-splat")
                return effect.get();
        return nullptr;
    }

    static bool BulletDrawnInView()
    {
        const sf::FloatRect view = ViewInTiles();
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (dynamic_cast<CBullet*>(physical) && physical->mDisplayable &&
                physical->mDisplayable->GetVisible() && view.contains(physical->mPosition))
                return true;
        return false;
    }

    // A new game waits for its first key.
    bool PressTheFirstKey()
    {
        mHarness.PressKey(GDK_KEY_x);
        return mHarness.RunUntil([] { return !CGame::GetSingleton()->mFrozen; });
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

TEST_F(SampleGamePlayThroughTest, TheSampleGamePlaysFromTheFirstKeyToFileNew)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    CGame* game = CGame::GetSingleton();

    const std::set<std::string> editorScreens = CEditorHarness::VisibleScreens();
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    ASSERT_NE(Player(), nullptr);
    // The walkers swarm a player who stands among them: this play is about
    // the game's parts meeting, not about surviving the fight.
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    // The first key lets the world run.
    ASSERT_TRUE(PressTheFirstKey());

    // Walking east from the entry across the map: the view follows and the
    // player never leaves it.
    const sf::Vector2f centre = CCamera::GetSingleton()->GetPositionInTiles();
    const sf::FloatRect firstScreen = ViewInTiles();
    mPlayer.Hold("MoveUp");
    for (int frame = 0; frame < 600 && Player()->mPosition.x < firstScreen.left + firstScreen.width + 2.0f;
         ++frame)
    {
        ASSERT_TRUE(mHarness.RunFrames(1));
        ASSERT_TRUE(ViewInTiles().contains(Player()->mPosition)) << frame;
    }
    mPlayer.Hold(nullptr);
    EXPECT_GT(Player()->mPosition.x, firstScreen.left + firstScreen.width + 2.0f);
    EXPECT_GT(CCamera::GetSingleton()->GetPositionInTiles().x, centre.x + 3.0f);

    // A bolt ("ab") at the nearest walker, until one is hurt (the walkers'
    // blows make the player bleed too).
    bool boltSeen = false;
    for (int cast = 0; cast < 8 && !(boltSeen && WalkerHurt()); ++cast)
    {
        CEnemy* walker = NearestWalker();
        ASSERT_NE(walker, nullptr);
        const sf::Vector2f d = walker->mPosition - Player()->mPosition;
        if (std::hypot(d.x, d.y) > 6.0f)
            mPlayer.WalkTo(walker->mPosition, 6.0f, 200);
        mPlayer.Face(walker->mPosition);
        ASSERT_NO_FATAL_FAILURE(mPlayer.Type("ab"));
        mHarness.RunUntil([] { return BulletDrawnInView(); }, CEditorHarness::FramesIn(3.0f));
        boltSeen = boltSeen || BulletDrawnInView();
        mHarness.RunUntil([] { return WalkerHurt(); }, CEditorHarness::FramesIn(2.0f));
    }
    EXPECT_TRUE(WalkerHurt());
    EXPECT_TRUE(boltSeen);
    const CGraphicalEffect* splat = BloodSplat();
    ASSERT_NE(splat, nullptr);

    // The walkers are culled, the boss's fight started first (at the
    // console: the fight is not what this play is about), and the splat grows no larger than 0.6 tiles and
    // fades before it ends.
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-boss-fight walker-king"));
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("kill-all monster"));
    mHarness.PressKey(GDK_KEY_x);
    float largest = 0.0f;
    float alpha = 1.0f;
    ASSERT_TRUE(mHarness.RunUntil(
        [&]
        {
            const CGraphicalEffect* live = BloodSplat();
            if (live != splat)
                return true;
            largest = std::max(largest, live->GetSprite()->GetSizeX());
            alpha = live->GetSprite()->GetColor()[3];
            return false;
        },
        CEditorHarness::FramesIn(60.0f)));
    EXPECT_LE(largest, 0.6f + 1e-3f);
    EXPECT_LT(alpha, 0.2f);
    ASSERT_TRUE(mHarness.RunUntil(
        [] { return Quests::CQuestManager::GetSingleton()->IsFlagDefined(L"walkers-culled"); }));

    // To the villager, past the crates, and a strike at it talks.
    CPhysical* villager = CPhysicalManager::GetSingleton()->FindPhysical(L"villager");
    ASSERT_NE(villager, nullptr);
    const float health = dynamic_cast<CActor*>(villager)->mStats.mHP;
    ASSERT_TRUE(mPlayer.WalkTo(sf::Vector2f(12.0f, 12.5f), 0.5f, 1500));
    ASSERT_TRUE(mPlayer.WalkTo(villager->mPosition, 1.2f, 600));
    ASSERT_TRUE(mPlayer.Face(villager->mPosition, 5.0f));
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    ASSERT_NO_FATAL_FAILURE(mPlayer.Type("aa"));
    ASSERT_TRUE(mHarness.RunUntil([dialog] { return dialog->IsRunning(); }));
    EXPECT_EQ(dynamic_cast<CActor*>(villager)->mStats.mHP, health);
    for (unsigned key : {GDK_KEY_space, GDK_KEY_Down, GDK_KEY_Return, GDK_KEY_space, GDK_KEY_space})
    {
        mHarness.PressKey(key);
        ASSERT_TRUE(mHarness.RunFrames(2));
    }
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_TRUE(CEquipment::GetSingleton()->HasItem(L"villager-charm"));

    // The notepad, by its key, with the quest's note under its caption.
    ASSERT_NO_FATAL_FAILURE(mPlayer.Press("Notepad"));
    ASSERT_EQ(Logic()->mOpenPanel, L"notepad");
    ASSERT_NO_FATAL_FAILURE(mHarness.ExpectNotepadShowsItsFirstNote());
    ASSERT_NO_FATAL_FAILURE(mPlayer.Press("Notepad"));
    EXPECT_EQ(Logic()->mOpenPanel, L"");
    EXPECT_FALSE(GUI::CNotepad::GetSingleton()->GetWindow()->mVisible);

    // Escape pauses; Continue plays on.
    mHarness.PressKey(GDK_KEY_Escape);
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_EQ(Logic()->GetState(), L"pause-menu");
    EXPECT_TRUE(game->mPaused);
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("pause-menu", "continue-game-button"));
    EXPECT_EQ(Logic()->GetState(), L"playing");
    EXPECT_FALSE(game->mPaused);

    // File > New: the editor again, with no panel of the game over it.
    mHarness.Prompts().mDialogAnswers.push_back(
        [](wxDialog& dialog)
        {
            CMapSizeDlg& sizes = static_cast<CMapSizeDlg&>(dialog);
            sizes.mWidthSpin->SetValue(8);
            sizes.mHeightSpin->SetValue(6);
            return wxID_OK;
        });
    mHarness.ChooseMenuItem("File", "New");
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_EQ(Logic()->GetState(), L"editor");
    EXPECT_FALSE(mHarness.Frame().GameHasCanvas());
    EXPECT_EQ(Logic()->mOpenPanel, L"");
    EXPECT_FALSE(GUI::CNotepad::GetSingleton()->GetWindow()->mVisible);
    // No HUD, panel, splat or particle of the game is left drawn.
    EXPECT_EQ(CEditorHarness::VisibleScreens(), editorScreens);
    EXPECT_TRUE(CGraphicalEffects::GetSingleton()->GetEffects().empty());
    EXPECT_TRUE(part::CParticleManager::GetSingleton()->GetSystems().empty());

    // A second game starts with no panel open and runs at its first key.
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("start-new-game"));
    ASSERT_EQ(Logic()->GetState(), L"playing");
    EXPECT_EQ(Logic()->mOpenPanel, L"");
    EXPECT_TRUE(PressTheFirstKey());

    std::string faults;
    std::istringstream lines(captured.Text());
    for (std::string line; std::getline(lines, line);)
        for (const char* word : {"error", "warning", "ERROR", "WARNING"})
            if (line.find(word) != std::string::npos)
                faults += line + "\n";
    for (const std::wstring& line : CConsole::GetSingleton()->GetOutput())
        for (const wchar_t* word : {L"error", L"warning", L"ERROR", L"WARNING"})
            if (line.find(word) != std::wstring::npos)
                faults += WStringToUtf8(line) + "\n";
    EXPECT_EQ(faults, "");
}
} // namespace
