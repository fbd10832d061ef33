// The menus in the editor's canvas: shown by the console and clicked through
// the window's own input.
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "support/ConsoleTestSupport.h"
#include "support/EditorWorld.h"

#include <gtest/gtest.h>

// Drives an editor world through the main menu and the options and back. The menu is opened by a
// console command, and both buttons are clicked with a move, a press and a release, each followed
// by a world step before the next. Visibility is checked after each round trip. The logic state
// has to read "editor" both inside the options and at the end, and the game must still be frozen
// once the menu is gone.
TEST(MenuScreensCanvasTest, ClicksThroughTheRootOpenTheOptionsFromTheMainMenu)
{
    EditorWorld world;
    ASSERT_TRUE(world.loaded);
    GUI::CRoot* root = GUI::CRoot::GetSingleton();
    ASSERT_FALSE(root->FindObject("main-menu")->mVisible);
    ConsoleTest::Execute(L"gui-show-menu main-menu");
    world.Step();
    GUI::CGUIObject* button = root->FindObject("main-menu")->FindObject("options-button");
    ASSERT_NE(button, nullptr);
    // The middle of the button, cut to whole pixels for the mouse.
    const int x = static_cast<int>(button->mPos.x + button->mSize.x / 2.0f);
    const int y = static_cast<int>(button->mPos.y + button->mSize.y / 2.0f);
    world.MoveTo(x, y);
    world.Step();
    world.Button(0, true, x, y);
    world.Step();
    world.Button(0, false, x, y);
    world.Step();
    EXPECT_TRUE(root->FindObject("options")->mVisible);
    EXPECT_FALSE(root->FindObject("main-menu")->mVisible);
    EXPECT_EQ(CLogic::GetSingleton()->GetState(), L"editor");

    // Cancel goes back to the main menu, and back from there the editor is as
    // it was.
    GUI::CGUIObject* cancel = root->FindObject("options")->FindObject("exit-options-button");
    const int cx = static_cast<int>(cancel->mPos.x + cancel->mSize.x / 2.0f);
    const int cy = static_cast<int>(cancel->mPos.y + cancel->mSize.y / 2.0f);
    world.MoveTo(cx, cy);
    world.Step();
    world.Button(0, true, cx, cy);
    world.Step();
    world.Button(0, false, cx, cy);
    world.Step();
    EXPECT_FALSE(root->FindObject("options")->mVisible);
    EXPECT_TRUE(root->FindObject("main-menu")->mVisible);
    // Called directly, not clicked: the main menu was the first one shown, so going back from it
    // leaves no menu open.
    CLogic::GetSingleton()->mMenuScreens.Back();
    world.Step();
    EXPECT_FALSE(root->FindObject("main-menu")->mVisible);
    EXPECT_EQ(CLogic::GetSingleton()->GetState(), L"editor");
    EXPECT_TRUE(world.game->mFrozen);
}
