/*
 * Checks a circular menu of four buttons that opens around the mouse pointer and feeds the chosen
 * button to the player's controller. The fixture opens a real window, enters the playing state and
 * takes the menu from the bind manager of a newly added mouse-cast scheme. The tests then move the
 * pointer, open and update the menu, and run a GUI frame where button positions or hovering
 * matter. Opening moves the real pointer to the circle's centre and closing puts it back, so the
 * display's own pointer position is part of what is checked.
 */
#include "input/BindButtonGroup.h"

#include "CGameOptions.h"
#include "ControlsScheme.h"
#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "input/CBindManager.h"
#include "input/CInputHandler.h"
#include "input/CPlayerController.h"
#include "support/DisplayPointer.h"
#include "support/GameWindow.h"
#include "support/MapTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using System::Input::CBindManager;

namespace
{
constexpr float kStep = 0.025f;

// A mouse-cast scheme of player 0 in a real 800 x 600 window.
class BindButtonGroupTest : public testing::Test
{
protected:
    // A constructor cannot use the ASSERT macros, which return from the function. A missing bind
    // manager therefore leaves menu null, and each test asserts the pointer before using it.
    BindButtonGroupTest()
    {
        // The pointer goes no further than the screen's edge: the window at
        // the screen's corner keeps all of it on any screen it fits on, where
        // the window system may have placed it partly off a small one.
        EXPECT_TRUE(window.PlaceAt(sf::Vector2i(0, 0)))
            << "the display never reported the window at its corner";
        MapTest::Start();
        CLogic::GetSingleton()->SetState(L"playing", L"set-logic-state");
        // The logic opens on its main menu; a game's start hides it.
        CLogic::GetSingleton()->mMenuScreens.HideAll();
        CGameOptions* options = CGameOptions::GetSingleton();
        const int scheme = options->AddControlsScheme("cast", 0, "", "", ControlsScheme::MouseCast);
        CBindManager::SetActualBindManager(static_cast<unsigned>(scheme), 0);
        binds = CBindManager::GetActualBindManager(0);
        menu = binds ? binds->GetCastMenu() : nullptr;
        if (menu)
            menu->Update();
    }

    // Runs one GUI frame; the tests call it after the menu's Update and before they read button
    // positions.
    void LayOut() { GUI::CRoot::GetSingleton()->FrameStarted(kStep); }
    // Moves the display's pointer and also hands the GUI root the same point, so hovering does not
    // wait for a window event to arrive.
    void MoveMouse(int x, int y)
    {
        pointer.MoveTo(window.Window(), sf::Vector2i(x, y));
        GUI::CRoot::GetSingleton()->MouseMoved({x, y});
    }
    // Where the menu put the pointer, once the display reports it there.
    sf::Vector2i Pointer(const sf::Vector2i& expected)
    {
        return DisplayPointer::PositionOnceAt(window.Window(), expected);
    }

    // Declared before the window, so it is constructed first and destroyed last.
    DisplayPointer pointer;
    GameWindow window{800, 600};
    CBindManager* binds = nullptr;
    BindButtonGroup* menu = nullptr;
};

TEST_F(BindButtonGroupTest, TheMenuHasFourLabelledButtonsOnTheRoot)
{
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->mButtons.size(), 4u);
    const wchar_t* labels[] = {L"Q", L"W", L"E", L"R"};
    for (size_t i = 0; i < 4; ++i)
    {
        GUI::CButton* button = menu->mButtons[i];
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->mName, "mc-" + std::to_string(i));
        EXPECT_EQ(button->GetText(), labels[i]);
        EXPECT_EQ(button->mZ, GUI::CRoot::kZ);
    }
    // The numbers in the later tests rest on these two: the circle reaches 80 + 60 / 2 = 110
    // pixels from its centre.
    EXPECT_EQ(menu->mRadius, 80.0f);
    EXPECT_EQ(menu->mAbsSize, sf::Vector2f(60.0f, 60.0f));
    EXPECT_EQ(menu->mState, BindButtonGroup::stClosed);
}

TEST_F(BindButtonGroupTest, OpenedNearAnEdgeTheCircleStaysInside)
{
    ASSERT_NE(menu, nullptr);
    struct Case
    {
        sf::Vector2i cursor;
        sf::Vector2i centre;
    };
    // The centre is clamped to 110 pixels from each edge: 5 becomes 110, 795 becomes 800 - 110 =
    // 690 and 590 becomes 600 - 110 = 490. A cursor with enough room is left where it is.
    const Case cases[] = {
        {{5, 5}, {110, 110}},
        {{795, 590}, {690, 490}},
        {{400, 300}, {400, 300}},
    };
    for (const Case& c : cases)
    {
        MoveMouse(c.cursor.x, c.cursor.y);
        menu->Open();
        menu->Update();
        LayOut();
        EXPECT_EQ(Pointer(c.centre), c.centre);
        EXPECT_EQ(menu->mSavedCursor, c.cursor);
        for (GUI::CButton* button : menu->mButtons)
        {
            EXPECT_TRUE(button->mVisible);
            EXPECT_GE(button->mPos.x, 0.0f);
            EXPECT_GE(button->mPos.y, 0.0f);
            EXPECT_LE(button->mPos.x + button->mSize.x, 800.0f);
            EXPECT_LE(button->mPos.y + button->mSize.y, 600.0f);
        }
        // The first button sits above the centre.
        EXPECT_FLOAT_EQ(menu->mButtons[0]->mPos.x + 30.0f, static_cast<float>(c.centre.x));
        // Adding 30, half a button, turns its corner into its centre. With the circle at y 110
        // that centre is at 30, so the button's top lies exactly on the window's edge.
        EXPECT_FLOAT_EQ(menu->mButtons[0]->mPos.y + 30.0f, static_cast<float>(c.centre.y) - 80.0f);
        menu->Close();
        EXPECT_EQ(Pointer(c.cursor), c.cursor);
    }
}

TEST_F(BindButtonGroupTest, AWindowTooSmallForTheCircleCentresIt)
{
    ASSERT_NE(menu, nullptr);
    // The circle needs 2 x (80 + 30) pixels each way; the clamp has no range
    // in a smaller window.
    const struct
    {
        unsigned width, height;
        sf::Vector2i cursor, centre;
    } cases[] = {
        {200, 150, {5, 5}, {100, 75}},
        {200, 600, {190, 590}, {100, 490}},
        {800, 219, {795, 10}, {690, 109}},
    };
    // Each axis is handled on its own: a width of 200 is under 220 and gives 100, while a height
    // of 600 still clamps 590 to 490. A height of 219 is one pixel short, and its half is cut down
    // to 109.
    for (const auto& c : cases)
    {
        CGameOptions::GetSingleton()->SetVideoSize(c.width, c.height);
        MoveMouse(c.cursor.x, c.cursor.y);
        menu->Open();
        menu->Update();
        EXPECT_EQ(Pointer(c.centre), c.centre) << c.width << "x" << c.height;
        menu->Close();
    }
}

TEST_F(BindButtonGroupTest, AHoveredButtonFiresOnceAndTheMenuClosesOutsidePlaying)
{
    ASSERT_NE(menu, nullptr);
    CPlayer player(L"tester");
    player.mAbilityPerformer.SetAbilityLists(&player.mAbilities, &player.mAbilityAnimationSlots);
    CPlayerManager::GetSingleton()->RegisterPlayer(&player, 0);
    CPlayerController* controller = player.GetController();

    MoveMouse(400, 300);
    menu->Open();
    menu->Update();
    LayOut();
    // Over button 1, right of the centre.
    MoveMouse(480, 300);
    std::vector<size_t> keys;
    // The pointer rests on the button for all three frames, yet the sequence has to hold one entry
    // from the first frame on: staying over a button must not fire it again.
    for (int frame = 0; frame < 3; ++frame)
    {
        menu->Update();
        CInputHandler::GetSingleton()->FrameStarted(kStep);
        keys.push_back(controller->mSequence.size());
    }
    EXPECT_EQ(menu->mSelection, 1);
    EXPECT_EQ(keys, (std::vector<size_t>{1, 1, 1}));
    EXPECT_EQ(controller->mSequence, std::vector<int>{1});

    // Close is not called here: the next Update has to notice that the state is no longer playing,
    // hide the buttons and reset the selection to -1.
    CLogic::GetSingleton()->SetState(L"main-menu", L"set-logic-state");
    menu->Update();
    EXPECT_EQ(menu->mState, BindButtonGroup::stClosed);
    EXPECT_EQ(menu->mSelection, -1);
    for (GUI::CButton* button : menu->mButtons)
        EXPECT_FALSE(button->mVisible);
}
} // namespace
