/*
 * Checks how the in-game windows are built, placed and switched by name, and how a widget's
 * rectangle is written. Most tests drive the fixture's screens object through Show, Hide, HideAll
 * and Back and then look at visibility flags, often as one snapshot compared with an expected one.
 * Tests of position call Layout before reading mPos and mSize, since a new video size has to be
 * worked into the widgets first. The options, root, boss and map managers are singletons, so loops
 * that reuse the same screens put them into a known state before each round.
 */
#include "GUI/CGameScreens.h"

#include "GUI/AbilityBar.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/SetWidgetRect.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/boss/CBossManager.h"
#include "Map/CMapManager.h"
#include "game/GUI/ScreensTestSupport.h"
#include "input/CPlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace GUI;

namespace
{
using CGameScreensTest = ScreensTest;

// The visibility of the in-game windows, in a fixed order.
struct Visible
{
    // The tables below fill these by position, so the order must not change: {true, true} means
    // both HUDs, and a ninth true means game over. Fields left out stay false, which makes
    // Visible{} stand for nothing shown.
    bool hud0 = false, hud1 = false, bar0 = false, bar1 = false, abilities0 = false, abilities1 = false,
         controls0 = false, controls1 = false, gameOver = false, boss = false;
};

// A field added to Visible must be added here as well, or a difference in it would pass unnoticed.
bool operator==(const Visible& a, const Visible& b)
{
    return a.hud0 == b.hud0 && a.hud1 == b.hud1 && a.bar0 == b.bar0 && a.bar1 == b.bar1 &&
           a.abilities0 == b.abilities0 && a.abilities1 == b.abilities1 && a.controls0 == b.controls0 &&
           a.controls1 == b.controls1 && a.gameOver == b.gameOver && a.boss == b.boss;
}

// GoogleTest prints a failed comparison through this operator. It has to sit in the same namespace
// as Visible to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Visible& v)
{
    return out << "hud " << v.hud0 << v.hud1 << " bars " << v.bar0 << v.bar1 << " abilities " << v.abilities0
               << v.abilities1 << " controls " << v.controls0 << v.controls1 << " game-over " << v.gameOver
               << " boss " << v.boss;
}

// A window that was not built counts as hidden. Only the window's own flag is read, not those of
// its parents.
bool IsVisible(const WidgetRef<CWindow>& window)
{
    return window && window->mVisible;
}

Visible Read(const CGameScreens& screens)
{
    // Aggregate initialisation goes by position, so these have to follow the field order of
    // Visible. A swapped pair would still compile.
    return Visible{IsVisible(screens.mHuds[0].mWindow),    IsVisible(screens.mHuds[1].mWindow),
                   IsVisible(screens.mBars[0].mWindow),    IsVisible(screens.mBars[1].mWindow),
                   IsVisible(screens.mAbilityWindows[0]),  IsVisible(screens.mAbilityWindows[1]),
                   IsVisible(screens.mControlsWindows[0]), IsVisible(screens.mControlsWindows[1]),
                   IsVisible(screens.mGameOverWindow),     IsVisible(screens.mBossHud.mWindow)};
}

// Looks at direct children only and does not descend, so a match deeper in the tree is not
// counted. The tests use it on the root to catch windows that are missing or built twice.
size_t CountNamed(const CGUIObject& parent, const std::string& name)
{
    size_t count = 0;
    for (const std::unique_ptr<CGUIObject>& child : parent.GetChildren())
        count += child->mName == name ? 1 : 0;
    return count;
}
} // namespace

TEST(SetWidgetRectTest, WritesOneRectangleAndKeepsSquaresSquare)
{
    struct Case
    {
        const char* name;
        int kind;
        bool scaleWidth;
        sf::Vector2f relPos, relSize, absPos, absSize;
    };
    // Kind 0 divides by 100 and writes the relative pair; kind 1 writes the absolute pair in
    // pixels. Keeping a square scales the width by height over width of the window: at 800 x 600 a
    // width of 5 becomes 5 * 600 / 800 = 3.75, or 0.0375 as a fraction.
    const Case cases[] = {
        {"percent, square kept", 0, true, {0.1f, 0.2f}, {0.0375f, 0.05f}, {7, 7}, {7, 7}},
        {"percent as given", 0, false, {0.1f, 0.2f}, {0.05f, 0.05f}, {7, 7}, {7, 7}},
        {"pixels, square kept", 1, true, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {3.75f, 5}},
        {"pixels as given", 1, false, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {5, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGameOptions::GetSingleton()->SetVideoSize(800, 600);
        CWindow* widget = CRoot::GetSingleton()->CreateWindow(c.name);
        // These starting values differ from those the call writes, so the pair that must stay
        // untouched can be told from the one written: 0.5 remains for pixels and 7 for percent.
        widget->mRelPos = widget->mRelSize = sf::Vector2f(0.5f, 0.5f);
        widget->mAbsPos = widget->mAbsSize = sf::Vector2f(7, 7);
        SetWidgetRect(widget, c.kind, 10, 20, 5, 5, c.scaleWidth);
        EXPECT_FLOAT_EQ(widget->mRelPos.x, c.relPos.x);
        EXPECT_FLOAT_EQ(widget->mRelPos.y, c.relPos.y);
        EXPECT_FLOAT_EQ(widget->mRelSize.x, c.relSize.x);
        EXPECT_FLOAT_EQ(widget->mRelSize.y, c.relSize.y);
        EXPECT_FLOAT_EQ(widget->mAbsPos.x, c.absPos.x);
        EXPECT_FLOAT_EQ(widget->mAbsPos.y, c.absPos.y);
        EXPECT_FLOAT_EQ(widget->mAbsSize.x, c.absSize.x);
        EXPECT_FLOAT_EQ(widget->mAbsSize.y, c.absSize.y);
    }
}

TEST_F(CGameScreensTest, TheLogicBuildsEveryScreenHiddenAndPlacedForTheWindow)
{
    // Building the windows must not show any of them; that is left to Show.
    EXPECT_EQ(Read(*screens), (Visible{}));
    for (const char* name : {"pl0-hud", "pl1-hud", "pl0-abi-bar", "pl1-abi-bar", "compass", "Boss_hud",
                             "abilities0", "abilities1", "game-over"})
        EXPECT_EQ(CountNamed(*mRoot, name), 1u) << name;
    // Both players' controls windows carry the same name, so a search by name cannot tell them
    // apart. The code below goes through mControlsWindows instead.
    EXPECT_EQ(CountNamed(*mRoot, "controls"), 2u);
    EXPECT_EQ(screens->mCurrentPages[0], L"abilities-fire");
    EXPECT_EQ(screens->mAbilityBars[1], &screens->mBars[1]);

    struct Case
    {
        const char* name;
        const CGUIObject* widget;
        sf::Vector2f position, size;
    };
    screens->mHuds[1].Place();
    Layout();
    // Both HUDs lie wholly on the screen.
    const Case cases[] = {
        {"player 0's HUD", screens->mHuds[0].mWindow.Get(), {0, 0}, {180, 180}},
        {"player 1's HUD", screens->mHuds[1].mWindow.Get(), {844, 0}, {180, 180}},
        {"player 0's bar", screens->mBars[0].mWindow.Get(), {180, 708}, {180, 60}},
        {"player 1's bar", screens->mBars[1].mWindow.Get(), {664, 708}, {180, 60}},
        {"the boss bar", screens->mBossHud.mWindow.Get(), {10, 733}, {1004, 25}},
    };
    // The expected numbers fit a window of 1024 x 768. Player 1's HUD starts at 1024 - 180 = 844,
    // the bars at 768 - 60 = 708, and the boss bar keeps 10 pixels from both sides and the bottom:
    // 1024 - 20 = 1004 wide, top at 768 - 10 - 25 = 733.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Stops the test here, as the next lines dereference the widget.
        ASSERT_NE(c.widget, nullptr);
        EXPECT_EQ(c.widget->mPos, c.position);
        EXPECT_EQ(c.widget->mSize, c.size);
    }
    // A resized window moves them with the edges they keep to.
    CGameOptions::GetSingleton()->SetVideoSize(800, 600);
    Layout();
    // The HUD hugs the right edge: 800 - 180 = 620.
    EXPECT_EQ(screens->mHuds[1].mWindow->mPos, sf::Vector2f(620, 0));
    // The bar stands to the left of the HUD's column and on the bottom edge: 800 - 180 - 180 = 440
    // and 600 - 60 = 540.
    EXPECT_EQ(screens->mBars[1].mWindow->mPos, sf::Vector2f(440, 540));
    EXPECT_EQ(screens->mBossHud.mWindow->mPos, sf::Vector2f(10, 565));
    // The boss bar stretches with the window while its height stays: 800 - 2 * 10 = 780.
    EXPECT_EQ(screens->mBossHud.mWindow->mSize, sf::Vector2f(780, 25));
    // The controls help's close button is square on a 16:9 window too, as
    // it is shown there.
    CGameOptions::GetSingleton()->SetVideoSize(1600, 900);
    screens->Show(L"controls0");
    Layout();
    const CGUIObject* close = screens->mControlsWindows[0]->FindObject("close-button");
    ASSERT_NE(close, nullptr);
    // Compared with a tolerance because the width is scaled by the aspect ratio in floating point.
    EXPECT_NEAR(close->mSize.x, close->mSize.y, 0.01f);
}

TEST_F(CGameScreensTest, ShowAndHideFollowTheScreenNames)
{
    Player(0);
    Player(1);
    struct Step
    {
        bool show;
        const wchar_t* name;
    };
    // The steps run in order from a state with nothing shown, and only the visibility after the
    // last one is compared.
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        Visible expected;
    };
    // Showing an ability window also brings up that player's bar, so abilities1 yields bar1 and
    // abilities1, the fourth and sixth fields. Names that match no screen change nothing, while
    // "editor" and the empty name still close game over.
    const Case cases[] = {
        {"the hud without a boss fight", {{true, L"hud"}}, {true, true}},
        {"an unknown name", {{true, L"hud"}, {true, L"nothing"}, {false, L"nothing"}}, {true, true}},
        {"editor and empty close only game over",
         {{true, L"hud"}, {true, L"game-over"}, {true, L"editor"}},
         {true, true}},
        {"the empty name", {{true, L"game-over"}, {true, L""}}, {}},
        {"an ability window hides the hud",
         {{true, L"hud"}, {true, L"abilities1"}},
         {false, false, false, true, false, true}},
        {"hiding either ability window hides both and shows the hud",
         {{true, L"abilities0"}, {true, L"abilities1"}, {false, L"abilities1"}},
         {true, true}},
        {"both controls windows, closed together",
         {{true, L"controls0"}, {true, L"controls1"}},
         {false, false, false, false, false, false, true, true}},
        {"hiding controls0 closes both",
         {{true, L"controls0"}, {true, L"controls1"}, {false, L"controls0"}},
         {}},
        {"back from the load screen", {{true, L"load-game"}}, {}},
        {"game over closes with any other screen",
         {{true, L"game-over"}, {true, L"controls0"}},
         {false, false, false, false, false, false, true}},
        {"game over stays for itself",
         {{true, L"game-over"}, {true, L"game-over"}},
         {false, false, false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this a window left open by one case would leak into the next, and the cases
        // expecting nothing shown would fail.
        screens->HideAll();
        for (const Step& step : c.steps)
            step.show ? screens->Show(step.name) : screens->Hide(step.name);
        EXPECT_EQ(Read(*screens), c.expected);
    }
    // The last case leaves game over open, and going back must end with it showing.
    screens->Back();
    EXPECT_TRUE(IsVisible(screens->mGameOverWindow));
}

TEST_F(CGameScreensTest, TheLoadScreenAndNotepadAttachedAreShownAndClosedByName)
{
    int loadShown = 0, loadHidden = 0, notepadShown = 0, notepadHidden = 0;
    // Each attached screen is a pair of callbacks, the first run on showing and the second on
    // hiding. Counting the calls lets the test do without the real windows.
    screens->mLoadScreen = {[&] { ++loadShown; }, [&] { ++loadHidden; }};
    screens->mNotepad = {[&] { ++notepadShown; }, [&] { ++notepadHidden; }};
    screens->Show(L"game-over");
    screens->Show(L"load-game");
    EXPECT_EQ(loadShown, 1);
    EXPECT_FALSE(IsVisible(screens->mGameOverWindow));
    // Earlier Show calls may already have run the hide callback, so only the increase caused by
    // Back is checked.
    const int hiddenBefore = loadHidden;
    screens->Back();
    EXPECT_EQ(loadHidden, hiddenBefore + 1);
    EXPECT_TRUE(IsVisible(screens->mGameOverWindow));
    screens->Show(L"notepad");
    EXPECT_EQ(notepadShown, 1);
    screens->Hide(L"notepad");
    EXPECT_EQ(notepadHidden, 1);
}

TEST_F(CGameScreensTest, TheBossBarComesWithTheHudOnlyDuringAFight)
{
    Player(0);
    CPlayer* boss = Player(1);
    // A fight counts as running once an active boss is set; no boss logic has to run.
    CBossManager::GetSingleton()->mActiveBoss = boss;
    screens->Show(L"hud");
    EXPECT_TRUE(IsVisible(screens->mBossHud.mWindow));
    screens->Hide(L"hud");
    EXPECT_FALSE(IsVisible(screens->mBossHud.mWindow));
}

TEST_F(CGameScreensTest, TheHudHidesTheCursorUnlessAPlayerLooksWithTheMouse)
{
    // -1 stands for neither player, since p == looking is then false for both.
    for (const int looking : {-1, 0, 1})
    {
        SCOPED_TRACE(looking);
        for (int p = 0; p < 2; ++p)
            Keys(p)->SetMouseLook(p == looking);
        // The panel at the end of each round hides the cursor, so it is made visible again.
        // Otherwise the check after showing the HUD could pass on the previous round's state.
        mRoot->mCursor->SetVisible(true, true);
        screens->Show(L"hud");
        EXPECT_EQ(mRoot->mCursor->mVisible, looking >= 0);
        // A panel hides it whoever looks with the mouse.
        screens->Show(L"controls0");
        EXPECT_FALSE(mRoot->mCursor->mVisible);
    }
}

TEST_F(CGameScreensTest, SlotAbilitiesAreWrittenBackToThePlayerWhateverTheSlot)
{
    CPlayer* player = Player(0);
    CAbility* bolt = AbilityTest::Write("bolt", "bullet", "<trigger>ab</trigger>");
    CAbility* stranger = AbilityTest::Write("stranger", "self", "<trigger>c</trigger>");
    player->mAbilities.push_back(SAbilityRecord{1, 1, stranger, nullptr, {}});
    player->mAbilities.push_back(SAbilityRecord{1, 1, bolt, nullptr, {}});
    CAbility* unknown = AbilityTest::Write("unknown", "self", "<trigger>d</trigger>");
    // A reference, so each check below sees the current values. An entry is a position in the
    // player's mAbilities, or -1 for none: stranger is 0 and bolt is 1.
    const std::array<int, 3>& indices = player->GetController()->mSlotAbility;

    screens->SetSlotAbility(0, 2, bolt);
    EXPECT_EQ(indices, (std::array<int, 3>{-1, -1, 1}));
    // An ability the player does not own has no position to store, so the index stays -1, yet the
    // bar still shows it and lets it be dragged.
    screens->SetSlotAbility(0, 0, unknown);
    EXPECT_EQ(indices, (std::array<int, 3>{-1, -1, 1}));
    EXPECT_EQ(screens->mBars[0].mSlots[0]->mAbility, unknown);
    EXPECT_TRUE(screens->mBars[0].mSlots[0]->mDraggable);
    // Outside the slots nothing is put anywhere, but the bar is written.
    player->GetController()->mSlotAbility = {7, 7, 7};
    // Slots run from 0 to 2, so -1 and 3 lie just outside on either side. The sevens give way to
    // {-1, -1, 1}, which shows that all three indices are worked out afresh from the bar.
    screens->SetSlotAbility(0, -1, stranger);
    screens->SetSlotAbility(0, 3, stranger);
    EXPECT_EQ(indices, (std::array<int, 3>{-1, -1, 1}));
    // A null ability empties the slot, which then can no longer be dragged.
    screens->SetSlotAbility(0, 2, nullptr);
    EXPECT_EQ(indices, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_FALSE(screens->mBars[0].mSlots[2]->mDraggable);
}

TEST_F(CGameScreensTest, CreatingAPlayerAgainReplacesItsHudWindow)
{
    Player(0);
    Player(0);
    Player(0);
    EXPECT_EQ(CountNamed(*mRoot, "pl0-hud"), 1u);
    ASSERT_TRUE(screens->mHuds[0].mWindow);
    EXPECT_NE(screens->mHuds[0].mWindow->FindObject("pl0-hp"), nullptr);
    // Still ten after three creations: the list is rebuilt with the window, not added to.
    EXPECT_EQ(screens->mHuds[0].mSequenceImages.size(), 10u);
}

TEST_F(CGameScreensTest, AMapLoadShowsTheHudOnlyDuringAGame)
{
    for (const wchar_t* state : {L"editor", L"main-menu", L"playing"})
    {
        // Copies each wide character into a narrow one, which is enough for these plain ASCII
        // names.
        SCOPED_TRACE(testing::Message() << std::string(state, state + wcslen(state)));
        logic->SetState(state, L"set-logic-state");
        // Hidden before loading, so a visible HUD afterwards can only come from the map load.
        screens->HideAll();
        Map::CMapManager::GetSingleton()->UnloadMap();
        ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("data/maps/test.xml", true, ""));
        EXPECT_EQ(IsVisible(screens->mHuds[0].mWindow), std::wstring(state) == L"playing");
    }
}
