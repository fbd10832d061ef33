// What a player meets on the screens around the sample game in the editor's
// canvas, played by keys and clicks as the canvas receives them: the help
// lists every ability learnt, and only keys that work; a player under a
// HUD's ring is seen through it; a new game begun by
// its script over the pause menu leaves the screens as one begun by
// "start-new-game" does; and a key-binding screen left open over a game goes
// with the game when File > New takes the canvas back.
#include "CEditorWnd.h"
#include "CGame.h"
#include "CMapSizeDlg.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/SAbilityTreeNode.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/CRPGCalc.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CCamera.h"
#include "console/CConsole.h"
#include "editor/CEditor.h"
#include "support/CapturedStderr.h"
#include "tools/support/CCanvasClicks.h"
#include "tools/support/CCanvasPlayer.h"
#include "tools/support/CEditorHarness.h"
#include "tools/support/CanvasFrame.h"
#include "tools/support/DrawnRows.h"
#include "tools/support/PlayProblems.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>

#include <wx/spinctrl.h>

#include <gdk/gdk.h>
#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace GUI;

namespace
{
// The pixels of the canvas where the player is drawn, as far as its shape
// reaches.
sf::IntRect PlayerOnScreen(const CPlayer& player)
{
    const sf::View view = CCamera::GetSingleton()->GetView();
    const sf::Vector2u size = CGame::GetSingleton()->GetWindow()->getSize();
    const sf::Vector2f scale(static_cast<float>(size.x) / view.getSize().x,
                             static_cast<float>(size.y) / view.getSize().y);
    const sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.0f;
    const sf::Vector2f centre((player.mPosition.x * 64.0f - topLeft.x) * scale.x,
                              (player.mPosition.y * 64.0f - topLeft.y) * scale.y);
    const sf::Vector2f reach = player.mRadius * 64.0f * scale;
    return sf::IntRect(static_cast<int>(centre.x - reach.x), static_cast<int>(centre.y - reach.y),
                       static_cast<int>(2.0f * reach.x), static_cast<int>(2.0f * reach.y));
}

// The share of the area's pixels that differ by no more than `tolerance` in
// any channel between the two pictures.
float ShareAlike(const sf::Image& a, const sf::Image& b, const sf::IntRect& area, int tolerance)
{
    int alike = 0;
    int all = 0;
    for (int y = std::max(area.top, 0); y < area.top + area.height && y < static_cast<int>(a.getSize().y);
         ++y)
        for (int x = std::max(area.left, 0);
             x < area.left + area.width && x < static_cast<int>(a.getSize().x); ++x)
        {
            const sf::Color p = a.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            const sf::Color q = b.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            alike += most <= tolerance ? 1 : 0;
            ++all;
        }
    return all > 0 ? static_cast<float>(alike) / static_cast<float>(all) : 0.0f;
}

class GameScreensPlayTest : public testing::Test
{
protected:
    GameScreensPlayTest() : mHarness(CEditorHarness::EGame::Shipped) { mHarness.FocusCanvas(); }

    static CLogic* Logic() { return CLogic::GetSingleton(); }
    static CGameScreens& Screens() { return Logic()->mGameScreens; }

    // Experience enough for the next level, given at the console.
    void GainALevel()
    {
        const CPlayer* player = CCanvasPlayer::Player();
        ASSERT_NE(player, nullptr);
        const double needed =
            static_cast<double>(CRPGCalc::GetSingleton()->GetLevelInfo(player->GetLevel() + 1).reqXp) -
            player->mXp;
        const int level = player->GetLevel();
        ASSERT_NO_FATAL_FAILURE(
            mHarness.TypeAtConsole("add-xp " + std::to_string(static_cast<int>(needed) + 1) + " player0"));
        ASSERT_EQ(player->GetLevel(), level + 1);
    }

    // The page of the open ability window shown now, turned to the tree of
    // that tab by a click on it; its tree.
    CAbilityTreeDisplayer* TurnTo(int tab)
    {
        CWindow* window = Screens().mAbilityWindows[0].Get();
        CGUIObject* page = window ? window->FindObject(WStringToUtf8(Screens().mCurrentPages[0])) : nullptr;
        EXPECT_TRUE(page && page->mVisible);
        if (!page)
            return nullptr;
        const CGUIObject* switcher = page->FindObject("tree-switcher" + std::to_string(tab));
        EXPECT_NE(switcher, nullptr);
        mHarness.ClickWidget(switcher);
        page = window->FindObject(CGameScreens::kPageNames[tab]);
        EXPECT_TRUE(page && page->mVisible) << CGameScreens::kPageNames[tab];
        return page ? dynamic_cast<CAbilityTreeDisplayer*>(page->FindObject("abilities")) : nullptr;
    }

    // The button of the tree's node of that ability.
    static const CButton* NodeOf(const CAbilityTreeDisplayer& tree, const std::wstring& ability)
    {
        for (const auto& record : tree.GetNodes())
            if (record->node && record->node->ability && record->node->ability->mDisplayName == ability)
                return record->button.Get();
        return nullptr;
    }

    // F1 opens the help, which Page Down scrolls to its end, as far as its
    // bar goes; its columns of abilities and keys.
    std::pair<const CTextArea*, const CTextArea*> ReadTheHelpToItsEnd()
    {
        mHarness.PressKey(GDK_KEY_F1);
        EXPECT_TRUE(mHarness.RunFrames(3));
        const CWindow* window = Screens().mControlsWindows[0].Get();
        EXPECT_TRUE(window && window->mVisible);
        if (!window)
            return {};
        const auto* bar = static_cast<const CScrollBar*>(window->FindObject("sy"));
        for (int presses = 0; bar && bar->GetValue() < 1.0f && presses < 40; ++presses)
        {
            mHarness.PressKey(GDK_KEY_Page_Down);
            EXPECT_TRUE(mHarness.RunFrames(2));
        }
        EXPECT_TRUE(bar && bar->GetValue() >= 1.0f) << "the help's end";
        return {static_cast<const CTextArea*>(window->FindObject("abilities-txt-left")),
                static_cast<const CTextArea*>(window->FindObject("abilities-txt-right"))};
    }

    // Escape in play: the pause menu over the stopped game.
    void Pause()
    {
        mHarness.PressKey(GDK_KEY_Escape);
        ASSERT_TRUE(mHarness.RunFrames(2));
        ASSERT_EQ(Logic()->GetState(), L"pause-menu");
        ASSERT_EQ(mHarness.VisibleScreens().count("pause-menu"), 1u);
    }

    // The console closed again, slid out of the way, and the game's frames
    // run.
    void ConsoleGone()
    {
        ASSERT_TRUE(mHarness.RunUntil([] { return !CGame::GetSingleton()->mConsoleOpen; }));
        ASSERT_TRUE(mHarness.RunFrames(3));
    }

    CEditorHarness mHarness;
    CCanvasPlayer mPlayer{mHarness};
};

// Mend bought by a click in the ability window at level 2, the homing bolt at
// level 3 and dragged to the second slot of the bar: the help, read to its
// end once early in the game and again now, lists both with their keys, its
// last rows drawn whole, and lists no key of the cast menu the keyboard
// scheme leaves off.
TEST_F(GameScreensPlayTest, TheHelpReadToItsEndListsEveryAbilityLearnt)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ReadTheHelpToItsEnd();
    mHarness.PressKey(GDK_KEY_Escape);
    ASSERT_TRUE(mHarness.RunFrames(2));

    ASSERT_NO_FATAL_FAILURE(GainALevel());
    mHarness.PressKey(GDK_KEY_Tab);
    ASSERT_TRUE(mHarness.RunFrames(3));
    ASSERT_EQ(Logic()->mOpenPanel, L"abilities0");
    const CAbilityTreeDisplayer* support = TurnTo(2);
    ASSERT_NE(support, nullptr);
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget(NodeOf(*support, L"Mend")));
    const CPlayer* player = CCanvasPlayer::Player();
    EXPECT_EQ(player->mSkillPoints, 0);
    mHarness.PressKey(GDK_KEY_Tab);
    ASSERT_TRUE(mHarness.RunFrames(2));

    ASSERT_NO_FATAL_FAILURE(GainALevel());
    mHarness.PressKey(GDK_KEY_Tab);
    ASSERT_TRUE(mHarness.RunFrames(3));
    const CAbilityTreeDisplayer* fire = TurnTo(0);
    ASSERT_NE(fire, nullptr);
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget(NodeOf(*fire, L"Homing bolt")));
    EXPECT_EQ(player->mSkillPoints, 0);
    // Pressed on its node, rebuilt learnt, carried to the bar's second slot
    // and let go there.
    const CButton* homing = NodeOf(*fire, L"Homing bolt");
    const CAbilitySlot* slot = Screens().mBars[0].mSlots[1].Get();
    ASSERT_TRUE(homing && slot);
    const wxPoint from(static_cast<int>(homing->mPos.x + homing->mSize.x / 2.0f),
                       static_cast<int>(homing->mPos.y + homing->mSize.y / 2.0f));
    const wxPoint to(static_cast<int>(slot->mPos.x + slot->mSize.x / 2.0f),
                     static_cast<int>(slot->mPos.y + slot->mSize.y / 2.0f));
    mHarness.SendCanvasMouse(wxEVT_MOTION, from.x, from.y);
    ASSERT_TRUE(mHarness.RunFrames(1));
    mHarness.SendCanvasMouse(wxEVT_LEFT_DOWN, from.x, from.y);
    ASSERT_TRUE(mHarness.RunFrames(1));
    for (int step = 1; step <= 4; ++step)
    {
        mHarness.SendCanvasMouse(wxEVT_MOTION, from.x + (to.x - from.x) * step / 4,
                                 from.y + (to.y - from.y) * step / 4);
        ASSERT_TRUE(mHarness.RunFrames(1));
    }
    mHarness.SendCanvasMouse(wxEVT_LEFT_UP, to.x, to.y);
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_NE(slot->mAbility, nullptr);
    EXPECT_EQ(slot->mAbility->mDisplayName, L"Homing bolt");
    mHarness.PressKey(GDK_KEY_Tab);
    ASSERT_TRUE(mHarness.RunFrames(2));
    ASSERT_EQ(Logic()->mOpenPanel, L"");

    const auto [left, right] = ReadTheHelpToItsEnd();
    ASSERT_TRUE(left && right);
    // The bar's abilities with their slot keys, then every sequence.
    const std::wstring names = left->mText;
    const std::wstring keys = right->mText;
    for (const wchar_t* row : {L"Slash\nHoming bolt\n\n", L"\nMend\n", L"\nHoming bolt\n"})
        EXPECT_NE(names.find(row), std::wstring::npos)
            << WStringToUtf8(row) << " in " << WStringToUtf8(names);
    for (const wchar_t* row : {L"\n2\n\n", L"\nK, J\n", L"\nL, J, K\n"})
        EXPECT_NE(keys.find(row), std::wstring::npos) << WStringToUtf8(row) << " in " << WStringToUtf8(keys);
    EXPECT_TRUE(RowDrawn(*left, true)) << "the last ability's name";
    EXPECT_TRUE(RowDrawn(*right, true)) << "the last ability's keys";
    const CGUIObject* controls = Screens().mControlsWindows[0]->FindObject("controls-txt");
    ASSERT_NE(controls, nullptr);
    const std::wstring bindings = static_cast<const CTextArea*>(controls)->mText;
    EXPECT_EQ(bindings.find(L"Cast menu"), std::wstring::npos) << WStringToUtf8(bindings);
    EXPECT_NE(bindings.find(L"Quick attack - Space"), std::wstring::npos) << WStringToUtf8(bindings);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// Walked into the meadow's north-west corner, the player stands under its
// HUD's ring: the ring is drawn faint and the player seen through it, nearly
// as it looks with no HUD at all; walked out again, the ring is whole.
TEST_F(GameScreensPlayTest, APlayerUnderTheHudsRingIsSeenThroughIt)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole("god-mode on"));
    ASSERT_TRUE(mPlayer.WalkTo(sf::Vector2f(3.5f, 2.5f), 0.4f, 2000));
    ASSERT_TRUE(mPlayer.WalkTo(sf::Vector2f(1.5f, 1.5f), 0.3f));
    ASSERT_TRUE(mHarness.RunFrames(3));
    const CPlayer& player = *CCanvasPlayer::Player();
    const PlayerHud& hud = Screens().mHuds[0];
    ASSERT_TRUE(hud.mWindow && hud.mWindow->mVisible);
    const sf::IntRect drawn = PlayerOnScreen(player);
    const sf::IntRect ring(static_cast<int>(hud.mWindow->mPos.x), static_cast<int>(hud.mWindow->mPos.y),
                           static_cast<int>(hud.mWindow->mSize.x), static_cast<int>(hud.mWindow->mSize.y));
    ASSERT_TRUE(ring.intersects(drawn)) << "the player stands under the ring";
    const sf::Image seen = CaptureCanvas(mHarness);
    hud.mWindow->SetVisible(false, true);
    ASSERT_TRUE(mHarness.RunFrames(1));
    const sf::Image bare = CaptureCanvas(mHarness);
    Screens().Show(L"hud");
    ASSERT_TRUE(mHarness.RunFrames(1));
    EXPECT_GT(ShareAlike(seen, bare, drawn, 80), 0.95f) << "the player as it looks without the HUD";
    EXPECT_LT(ShareAlike(seen, bare, ring, 8), 0.9f) << "the ring still drawn";

    ASSERT_TRUE(mPlayer.WalkTo(sf::Vector2f(6.5f, 6.5f), 0.4f));
    ASSERT_TRUE(mHarness.RunFrames(3));
    EXPECT_FALSE(hud.CoversAPlayer());
    ASSERT_NE(hud.mAvatar, nullptr);
    EXPECT_EQ(hud.mAvatar->mOpacity, 1.0f);
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// A game of one or two players begun over the pause menu, by
// "start-new-game" with the script or by "exec" of the script itself: the
// menu goes, the HUDs of the new game's players show and no other, and the
// game runs.
TEST_F(GameScreensPlayTest, ANewGameByItsScriptFromThePauseMenuLeavesTheScreensAsStartNewGameDoes)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    const struct
    {
        const char* script;
        std::set<std::string> huds;
    } games[] = {{"new-game-hs", {"pl0-hud", "pl1-hud"}}, {"new-game", {"pl0-hud"}}};
    for (const auto& game : games)
    {
        std::set<std::string> byStart;
        for (const std::string road : {"start-new-game ", "exec "})
        {
            SCOPED_TRACE(road + game.script);
            ASSERT_NO_FATAL_FAILURE(Pause());
            ASSERT_NO_FATAL_FAILURE(mHarness.TypeAtConsole(road + game.script));
            ASSERT_NO_FATAL_FAILURE(ConsoleGone());
            EXPECT_EQ(Logic()->GetState(), L"playing");
            EXPECT_FALSE(Logic()->mMenuScreens.IsShowing());
            EXPECT_TRUE(Logic()->mMenuScreens.mHistory.empty());
            EXPECT_FALSE(CGame::GetSingleton()->mPaused);
            const std::set<std::string> shown = mHarness.VisibleScreens();
            for (const char* hud : {"pl0-hud", "pl1-hud"})
                EXPECT_EQ(shown.count(hud), game.huds.count(hud)) << hud;
            if (byStart.empty())
                byStart = shown;
            else
                EXPECT_EQ(shown, byStart) << "the screens of start-new-game";
            // The key that closed the console lets the world run.
            EXPECT_FALSE(CGame::GetSingleton()->mFrozen);
        }
    }
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}

// Options > Define left open over a game when File > New (Ctrl+N) takes the
// canvas back: the binding screen goes with every other menu, the new map
// takes the clicks of the tool in hand, and Escape opens the console.
TEST_F(GameScreensPlayTest, TheKeyBindingScreenGoesWithTheGameWhenNewTakesTheCanvas)
{
    CapturedStderr captured;
    ASSERT_TRUE(captured.IsCapturing());
    ASSERT_NO_FATAL_FAILURE(mPlayer.StartNewGame());
    ASSERT_NO_FATAL_FAILURE(Pause());
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("pause-menu", "options-button"));
    ASSERT_NO_FATAL_FAILURE(mHarness.ClickWidget("options", "binding-btn0"));
    ASSERT_EQ(mHarness.VisibleScreens().count("binding-options0"), 1u);

    mHarness.Prompts().mDialogAnswers.push_back(
        [](wxDialog& dialog)
        {
            CMapSizeDlg& sizes = static_cast<CMapSizeDlg&>(dialog);
            sizes.mWidthSpin->SetValue(12);
            sizes.mHeightSpin->SetValue(8);
            return wxID_OK;
        });
    mHarness.PressKey(GDK_KEY_n, GDK_CONTROL_MASK);
    ASSERT_TRUE(mHarness.RunFrames(3));
    ASSERT_EQ(mHarness.StatusText(), "New map created!");
    ASSERT_EQ(Logic()->GetState(), L"editor");
    EXPECT_EQ(mHarness.VisibleScreens().count("binding-options0"), 0u);
    EXPECT_FALSE(Logic()->mMenuScreens.IsShowing());
    EXPECT_FALSE(CEditor::IsCovered());

    // A region placed where the designer clicks.
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    ASSERT_NE(map, nullptr);
    const size_t regions = map->GetRegions().size();
    CCanvasClicks clicks(mHarness);
    clicks.SelectTool("Place region");
    mHarness.FocusCanvas();
    clicks.Click(3.5f, 3.5f);
    EXPECT_EQ(map->GetRegions().size(), regions + 1);

    mHarness.PressKey(GDK_KEY_Escape);
    ASSERT_TRUE(mHarness.RunFrames(2));
    EXPECT_TRUE(CConsole::GetSingleton()->IsShown());
    EXPECT_EQ(PlayProblems(captured), std::vector<std::string>());
}
} // namespace
