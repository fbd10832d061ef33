// The ability windows, the controls help and the game-over window of the
// in-game screens.
#include "CLocalizator.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CGameScreens.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Rendering/CHudSprite.h"
#include "game/GUI/ScreensTestSupport.h"
#include "resourcemanager/CResourceManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace GUI;

namespace
{
// Opens the in-game screens through the screens object, or by a key through the logic, and reads
// back text, visibility and button pictures from the widgets that result. The constructor loads a
// small locale first, so the label prefixes that the tests compare are known before any window
// fills its text. Widgets are found by name below the player's own window, because both players'
// windows use the same names. Tabs and buttons are pressed by calling their click handlers, which
// needs no mouse position and no visible window.
class GameScreensPanelsTest : public ScreensTest
{
protected:
    GameScreensPanelsTest()
    {
        // The trailing spaces are part of the values: "XP " followed by "1234/2000" gives the
        // label "XP 1234/2000" expected below.
        ConsoleTest::WriteFile("locale/panels.xml", "<root type=\"locale\" name=\"English\" code=\"en\">"
                                                    "<entry key=\"UI_XP\" value=\"XP \"/>"
                                                    "<entry key=\"UI_POINTS\" value=\"SP \"/>"
                                                    "<entry key=\"UI_LEVEL\" value=\"LVL \"/>"
                                                    "</root>");
        CLocalizator::GetSingleton()->LoadLocale("locale/panels.xml");
    }

    CGUIObject* Page(int player, const std::string& page) const
    {
        return screens->mAbilityWindows[static_cast<size_t>(player)]->FindObject(page);
    }
    std::wstring Text(int player, const std::string& page, const std::string& name) const
    {
        auto* area = dynamic_cast<CTextArea*>(Page(player, page)->FindObject("abilities")->FindObject(name));
        return area ? area->mText : L"<none>";
    }
    std::wstring ControlsText(int player, const std::string& name) const
    {
        auto* area = dynamic_cast<CTextArea*>(
            screens->mControlsWindows[static_cast<size_t>(player)]->FindObject(name));
        return area ? area->mText : L"<none>";
    }
    // The visible page of the player's window; "" for none or several.
    std::string VisiblePage(int player) const
    {
        // No visible page leaves this empty, one gives its name, and a second turns it into
        // "several", which a third leaves unchanged. The pages' own flags are read, not the
        // window's, so a page can be asked for while its window is hidden.
        std::string shown;
        for (const char* name : CGameScreens::kPageNames)
            if (Page(player, name)->mVisible)
                shown = shown.empty() ? name : "several";
        return shown;
    }
    // The page names whose row of tabs is used, the tab which button in it: on the fire page, tab
    // 2 leads to the support page and tab 3 to the special one.
    void ClickTab(int player, const std::string& page, int tab)
    {
        auto* button =
            static_cast<CButton*>(Page(player, page)->FindObject("tree-switcher" + std::to_string(tab)));
        button->mOnClick();
    }
};
} // namespace

TEST_F(GameScreensPanelsTest, EachWindowsTabsTurnItsOwnPagesAndItReopensOnTheLastOne)
{
    Player(0);
    Player(1);
    screens->Show(L"abilities0");
    EXPECT_EQ(VisiblePage(0), "abilities-fire");
    screens->Show(L"abilities1");
    ClickTab(1, "abilities-fire", 2);
    EXPECT_EQ(VisiblePage(1), "abilities-support");
    EXPECT_EQ(VisiblePage(0), "abilities-fire");
    ClickTab(0, "abilities-fire", 3);
    EXPECT_EQ(VisiblePage(0), "abilities-special");
    EXPECT_EQ(VisiblePage(1), "abilities-support");

    // Player 0's tab was clicked while player 1's window was the one opened last. That may turn
    // player 0's page, but must not leave player 0's window visible.
    screens->Hide(L"abilities1");
    EXPECT_FALSE(screens->mAbilityWindows[0]->mVisible);
    screens->Show(L"abilities1");
    EXPECT_EQ(VisiblePage(1), "abilities-support");
    // Reopening player 1's window must leave the page remembered for player 0 alone.
    EXPECT_EQ(screens->mCurrentPages[0], L"abilities-special");

    // The tab of the page shown keeps the hovered picture as its normal one.
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    // Each page has its own four tabs, so no page needs turning for this check. On the electricity
    // page tab 1 is the page's own and has the hover picture; tabs 0, 2 and 3 have the plain one.
    for (int i = 0; i < 4; ++i)
    {
        auto* tab = static_cast<CButton*>(
            Page(1, "abilities-electricity")->FindObject("tree-switcher" + std::to_string(i)));
        EXPECT_EQ(tab->mUpSprite->GetImage(),
                  resources->GetImage(i == 1 ? "data/GUI/bbtn-hover.png" : "data/GUI/bbtn-up.png"))
            << i;
    }
}

TEST_F(GameScreensPanelsTest, TheLabelsShowExperienceSkillPointsAndLevel)
{
    // Two levels with different requirements show which entry is read: a player at level 2 must
    // see the second, 2000, and not 1000.
    ConsoleTest::WriteFile("data/rpg.xml", "<root type=\"rpg\"><level><req-xp>1000</req-xp></level>"
                                           "<level><req-xp>2000</req-xp></level></root>");
    CRPGCalc::GetSingleton()->Load("data/rpg.xml");
    CPlayer* player = Player(0);
    player->mStats.SetBaseAspect(aLevel, 2.0f);
    // The fraction tells cutting off from rounding: 1234.9 must be shown as 1234, while rounding
    // would give 1235.
    player->mXp = 1234.9f;
    player->mSkillPoints = 3;
    screens->Show(L"abilities0");
    for (const char* page : CGameScreens::kPageNames)
    {
        SCOPED_TRACE(page);
        EXPECT_EQ(Text(0, page, "xptext"), L"XP 1234/2000");
        EXPECT_EQ(Text(0, page, "skill-points"), L"SP 3");
        EXPECT_EQ(Text(0, page, "player-level"), L"LVL 2");
    }
    // Every step while the window is open.
    logic->SetState(L"playing", L"set-logic-state");
    player->mSkillPoints = 1;
    // Neither Show nor a tab click follows the change of points, so the label has to pick up the
    // new value from the logic's step.
    logic->FrameStarted(0.025f);
    EXPECT_EQ(Text(0, "abilities-fire", "skill-points"), L"SP 1");
}

TEST_F(GameScreensPanelsTest, TheControlsHelpListsSlotKeysAndKeySequencesSideBySide)
{
    CPlayer* player = Player(0);
    Keys(0, false);
    auto* binds = System::Input::CBindManager::GetActualBindManager(0);
    binds->SetBinding("AbiX-3", Key::R, System::Input::CBindManager::LEAVE_LOCK);
    CAbility* one = AbilityTest::Write("one", "melee", "<name>One</name><trigger>a</trigger>");
    CAbility* two = AbilityTest::Write("two", "bullet", "<name>Two</name><trigger>ab</trigger>");
    CAbility* three = AbilityTest::Write("three", "self", "<name>Three</name><trigger>cdx</trigger>");
    CAbility* calm = AbilityTest::Write("calm", "passive", "<name>Calm</name>");
    // The last field is the player's own key sequence; left empty, the trigger from the ability's
    // file counts.
    for (CAbility* ability : {one, two, three, calm})
        player->mAbilities.push_back(SAbilityRecord{1, 1, ability, nullptr, {}});
    // Slot 1 stays unassigned and must give no line of its own, so Two in slot 0 is followed
    // directly by One in slot 2.
    screens->SetSlotAbility(0, 0, two);
    screens->SetSlotAbility(0, 2, one);
    screens->Show(L"controls0");
    EXPECT_NE(ControlsText(0, "controls-txt"), L"");
    // The slots come first, then an empty line, then the key sequences in the order of the
    // player's abilities. Two stands in both groups. One, with a single letter, and Calm, with no
    // trigger, are absent from the second.
    EXPECT_EQ(ControlsText(0, "abilities-txt-left"), L"Two\nOne\n\nTwo\nThree\n");
    EXPECT_EQ(ControlsText(0, "abilities-txt-right"), L"Q\nE\n\nQ, W\nE, R, R\n");

    // A slot without any key keeps its line: the columns stay side by side.
    auto* bare = System::Input::CBindManager::CreateBindManager(0, L"bare");
    bare->SetBinding("Abi-0", Key::Q, System::Input::CBindManager::LEAVE_LOCK);
    screens->Show(L"controls0");
    EXPECT_EQ(ControlsText(0, "abilities-txt-left"), L"Two\nOne\n\nTwo\nThree\n");
    EXPECT_EQ(ControlsText(0, "abilities-txt-right"), L"Q\n???\n\nQ, \n, , \n");
}

// A key sequence given to one player ("set-ability") is that player's own;
// the ability file keeps its own for everyone else.
TEST_F(GameScreensPanelsTest, TheControlsHelpShowsThePlayersOwnKeySequence)
{
    CPlayer* player = Player(0);
    Keys(0);
    CAbility* one = AbilityTest::Write("one", "melee", "<name>One</name><trigger>a</trigger>");
    // The record's "ba" replaces the file's "a". Its letters are shown in their own order, b as W
    // and then a as Q, and the ability now counts as a sequence.
    player->mAbilities.push_back(SAbilityRecord{1, 1, one, nullptr, "ba"});
    screens->Show(L"controls0");
    EXPECT_THAT(ControlsText(0, "abilities-txt-left"), testing::EndsWith(L"One\n"));
    EXPECT_THAT(ControlsText(0, "abilities-txt-right"), testing::EndsWith(L"W, Q\n"));
    // The ability object can be shared by several records, so the player's sequence must not be
    // written into it.
    EXPECT_EQ(one->mTrigger, "a");
}

// Up, Down, Page Up and Page Down scroll an open controls help as the wheel
// does, by a fifth of its view a line and four fifths a page; other keys
// leave it where it is, and it stays open.
TEST_F(GameScreensPanelsTest, TheKeysScrollAnOpenControlsHelp)
{
    CPlayer* player = Player(0);
    Keys(0)->SetBinding("Help", Key::F1, System::Input::CBindManager::LEAVE_LOCK);
    // A list far longer than the page.
    CAbility* one = AbilityTest::Write("one", "melee", "<name>One</name><trigger>ab</trigger>");
    for (int i = 0; i < 80; ++i)
        player->mAbilities.push_back(SAbilityRecord{1, 1, one, nullptr, {}});
    logic->SetState(L"playing", L"set-logic-state");
    // The layout runs after each key, so that the sizes and the bar's value read afterwards belong
    // to the state which that key produced.
    auto press = [&](int code)
    {
        System::Event::KeyEvent key{};
        key.Code = code;
        logic->KeyPressed(key);
        Layout();
    };
    press(Key::F1);
    ASSERT_EQ(logic->mOpenPanel, L"controls0");
    auto* panel = static_cast<CScrollPanel*>(screens->mControlsWindows[0]->FindObject("controls-scroll"));
    auto* bar = static_cast<CScrollBar*>(screens->mControlsWindows[0]->FindObject("sy"));
    ASSERT_TRUE(panel && bar);
    struct Case
    {
        const char* what;
        int key;
        float views;
    };
    // The order makes a round trip: one view down in two moves, a key that must not move it, then
    // the same view back up. Starting with Up would ask the bar to go above the place where the
    // help opened.
    const Case cases[] = {
        {"Down", Key::Down, 0.2f},     {"Page Down", Key::PageDown, 0.8f},
        {"another key", Key::A, 0.0f}, {"Page Up", Key::PageUp, -0.8f},
        {"Up", Key::Up, -0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const float before = bar->GetValue();
        press(c.key);
        ASSERT_GT(panel->mContentSize.y, 0.0f);
        // The part of the content that fits into the panel, in the bar's own measure. With a panel
        // 200 high and content 1000 high it is 0.2, so Down should add 0.04 and Page Down 0.16.
        const float view = panel->mSize.y / panel->mContentSize.y;
        // To two of the bar's steps of about a hundredth: the bar snaps
        // to them before and after the step.
        EXPECT_NEAR(bar->GetValue(), before + c.views * view, 0.021f);
        EXPECT_EQ(logic->mOpenPanel, L"controls0");
    }
}

TEST_F(GameScreensPanelsTest, TheGameOverButtonsOpenTheLoadScreenAndLeaveToTheMenu)
{
    int loads = 0;
    // Counts the calls in place of opening a load screen, so the test needs no saved games.
    screens->mLoadScreen.show = [&] { ++loads; };
    screens->Show(L"game-over");
    auto* load = static_cast<CButton*>(screens->mGameOverWindow->FindObject("load-game-button"));
    auto* exit = static_cast<CButton*>(screens->mGameOverWindow->FindObject("exit-button"));
    ASSERT_TRUE(load && exit);
    EXPECT_EQ(load->mRelPos, sf::Vector2f(0.2f, 0.9f));
    EXPECT_EQ(exit->mRelPos, sf::Vector2f(0.6f, 0.9f));
    load->mOnClick();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(screens->mGameOverWindow->mVisible);

    // The load button has already hidden the window, which does not matter here because the
    // handler is called directly. The exit button must lead from this state to the main menu.
    logic->SetState(L"death-ready-to-restart", L"set-logic-state");
    exit->mOnClick();
    EXPECT_EQ(logic->GetState(), L"main-menu");
}
