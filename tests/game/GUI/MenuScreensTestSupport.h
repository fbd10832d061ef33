#ifndef MENUSCREENSTESTSUPPORT_H
#define MENUSCREENSTESTSUPPORT_H

#include "CGameOptions.h"
#include "CLocalizator.h"
#include "GUI/CButton.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "support/ConsoleTestSupport.h"
#include "support/FixtureData.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The menu screens on a real root in an 800 x 600 window: the fixture game
// with its configuration read as at start-up (so its control schemes exist
// and the first game's marker lies in the user folder), the menus' texts in
// the locale, and the game logic that builds the menus.
class MenuScreensTest : public GuiTest
{
protected:
    static constexpr const char* kMenuLocale = "<root type=\"locale\" name=\"English\" code=\"en\">\n"
                                               "<entry key=\"DIFFICULTY\" value=\"Difficulty: \" />\n"
                                               "<entry key=\"DIFFICULTY_1\" value=\"easy\" />\n"
                                               "<entry key=\"DIFFICULTY_2\" value=\"normal\" />\n"
                                               "<entry key=\"DIFFICULTY_3\" value=\"hard\" />\n"
                                               "<entry key=\"DIFFICULTY_4\" value=\"very hard\" />\n"
                                               "<entry key=\"DIFFICULTY_5\" value=\"deadly\" />\n"
                                               "<entry key=\"MENU_AUTOSAVE\" value=\"Automatic save\" />\n"
                                               "<entry key=\"MENU_EMPTY_SAVE_SLOT\" value=\"Empty slot\" />\n"
                                               "<entry key=\"MSG_GAME_SAVED\" value=\"Saved %s 100%\" />\n"
                                               "<entry key=\"MSG_GAME_NOT_SAVED\" value=\"Not saved\" />\n"
                                               "</root>\n";

    MenuScreensTest() : GuiTest(800, 600)
    {
        FixtureData::InstallGame();
        ConsoleTest::WriteFile("data/locale/en/menus.xml", kMenuLocale);
        ConsoleTest::StartConsole();
        options = CGameOptions::GetSingleton();
        options->Load();
        options->SetVideoSize(800, 600);
        logic = CLogic::GetSingleton();
        menus = &logic->mMenuScreens;
        Layout();
    }

    GUI::CGUIObject* Find(const std::string& name) const { return mRoot->FindObject(name); }
    GUI::CGUIObject* Find(const std::string& window, const std::string& name) const
    {
        GUI::CGUIObject* parent = Find(window);
        return parent ? parent->FindObject(name) : nullptr;
    }

    // The menu windows visible now, by widget name.
    std::vector<std::string> Visible() const
    {
        std::vector<std::string> shown;
        for (const char* name : {"main-menu", "pause-menu", "ng-options", "choose-controls-menu", "options",
                                 "binding-options0", "binding-options1", "readme-screen", "save-screen",
                                 "loading-screen", "achievements-screen", "bestiary-screen"})
            if (GUI::CGUIObject* window = Find(name); window && window->mVisible)
                shown.push_back(name);
        return shown;
    }

    std::vector<std::wstring> History() const { return {menus->mHistory.begin(), menus->mHistory.end()}; }

    // A left click at the middle of the widget through the root, as the
    // window's mouse gives it.
    void ClickOn(GUI::CGUIObject* widget)
    {
        ASSERT_NE(widget, nullptr);
        Layout();
        mNow += 1.0f;
        Click(widget->mPos.x + widget->mSize.x / 2.0f, widget->mPos.y + widget->mSize.y / 2.0f);
        Layout();
    }
    void ClickOn(const std::string& window, const std::string& name) { ClickOn(Find(window, name)); }

    CGameOptions* options = nullptr;
    CLogic* logic = nullptr;
    GUI::CMenuScreens* menus = nullptr;
};

#endif
