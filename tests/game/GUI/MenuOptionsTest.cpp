// The options screen and the key-binding screens.
#include "GUI/CCheckBox.h"
#include "GUI/CDropList.h"
#include "GUI/CKeyReader.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "game/GUI/MenuScreensTestSupport.h"
#include "input/BindButtonGroup.h"
#include "input/CBindManager.h"
#include "input/Keys.h"
#include "support/RecordedDiagnostics.h"

#include <cmath>

using namespace GUI;
using System::Input::CBindManager;

namespace
{
// Works the options screen and each player's key-binding screen through their widgets, then checks
// the stored options, the bind managers and the screen history. A player's screen is found by
// appending the player's number to its name, and its rows are read from the menus' row list of
// that player. The switches decide which rows exist, so changing one through the screen builds the
// list anew. Values pass from the widgets into the options on saving, while leaving without saving
// drops them.
class MenuOptionsTest : public MenuScreensTest
{
protected:
    CScrollBar* Bar(const std::string& name) { return dynamic_cast<CScrollBar*>(Find("options", name)); }
    CCheckBox* Switch(int player, const std::string& name)
    {
        return dynamic_cast<CCheckBox*>(Find("binding-options" + std::to_string(player), name));
    }
    // Keeps the order of the rows, so a comparison with an expected list checks their arrangement
    // as well as their presence.
    std::vector<std::string> Actions(int player) const
    {
        std::vector<std::string> actions;
        for (const CMenuScreens::SBindingRow& row : menus->mBindingRows[static_cast<size_t>(player)])
            actions.push_back(row.action);
        return actions;
    }
    // The pointer leads into the menus' row list and holds only until that list is rebuilt. After
    // a switch is clicked or the screen is shown again, the row has to be looked up anew.
    const CMenuScreens::SBindingRow* Row(int player, const std::string& action) const
    {
        for (const CMenuScreens::SBindingRow& row : menus->mBindingRows[static_cast<size_t>(player)])
            if (row.action == action)
                return &row;
        return nullptr;
    }
    void OpenBindings(int player)
    {
        // Starts from an empty history, so a second call within one test builds the same path of
        // screens as the first.
        menus->mHistory.clear();
        menus->Show(L"main-menu");
        menus->Show(L"options");
        ClickOn("options", "binding-btn" + std::to_string(player));
    }
};
} // namespace

TEST_F(MenuOptionsTest, AVolumeIsSavedAsTheBarsStep)
{
    menus->Show(L"options");
    Bar("sound-volume")->SetValue(0.5f);
    Bar("music-volume")->SetValue(0.25f);
    ClickOn("options", "save-options-button");
    // The bar's value is cut down to a whole number of 99ths: 0.5 * 99 = 49.5 gives 49/99, and
    // 0.25 * 99 = 24.75 gives 24/99.
    EXPECT_FLOAT_EQ(options->GetSoundVolume(), 49.0f / 99.0f);
    EXPECT_FLOAT_EQ(options->GetMusicVolume(), std::floor(0.25f * 99.0f) / 99.0f);
    EXPECT_TRUE(std::filesystem::exists(options->GetUserFolder() + "/config.xml"));
    EXPECT_EQ(Visible(), std::vector<std::string>{"main-menu"});
}

TEST_F(MenuOptionsTest, OnlyAChangedModeRefreshesTheResolution)
{
    // The window is 800 x 600: refreshing the resolution would take its size.
    options->SetVideoSize(1024, 768);
    const struct
    {
        const char* title;
        bool changeVsync;
        const wchar_t* resolution;
        unsigned width;
    } cases[] = {
        {"vertical sync alone", true, nullptr, 1024u},
        // A text of no listed mode keeps the mode the game has.
        {"no such mode", false, L"123 x 45 x 32", 1024u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        menus->mHistory.clear();
        menus->Show(L"options");
        // Read before the change, so the expectation holds whether vertical sync starts on or off.
        const bool vsync = options->IsVsync();
        if (c.changeVsync)
            dynamic_cast<CCheckBox*>(Find("options", "vsync"))->mChecked = vsync ? 0 : 1;
        if (c.resolution)
            dynamic_cast<CDropList*>(Find("options", "resolution"))->SetSelectedText(c.resolution);
        ClickOn("options", "save-options-button");
        EXPECT_EQ(options->GetWidth(), c.width);
        EXPECT_EQ(options->GetHeight(), 768u);
        EXPECT_EQ(options->IsVsync(), c.changeVsync ? !vsync : vsync);
    }
}

TEST_F(MenuOptionsTest, CancelAndAKeyBindingVisitTreatTheScreensValuesApart)
{
    menus->Show(L"main-menu");
    menus->Show(L"options");
    Bar("music-volume")->SetValue(0.3f);
    // The bar may settle on a step near 0.3, so the value it really took is the one expected back
    // after the visit.
    const float shown = Bar("music-volume")->GetValue();
    ClickOn("options", "binding-btn0");
    EXPECT_EQ(Visible(), std::vector<std::string>{"binding-options0"});
    ClickOn("binding-options0", "exit-options-button");
    EXPECT_EQ(Visible(), std::vector<std::string>{"options"});
    EXPECT_FLOAT_EQ(Bar("music-volume")->GetValue(), shown);

    // Leaving by this button drops the unsaved value: the option is still 1, and the reopened
    // screen takes its bar from the option again.
    ClickOn("options", "exit-options-button");
    EXPECT_FLOAT_EQ(options->GetMusicVolume(), 1.0f);
    menus->Show(L"options");
    EXPECT_FLOAT_EQ(Bar("music-volume")->GetValue(), 1.0f);
}

TEST_F(MenuOptionsTest, TheSwitchesChooseTheRowsOfTheKeyBindingScreen)
{
    struct Case
    {
        bool absolute, mouseLook, mouseCast, separate;
        std::vector<std::string> actions;
    };
    const std::vector<std::string> common{"Help", "Abilities", "Notepad"};
    // The common actions go behind the given ones, because they stand last on the screen in every
    // case.
    auto with = [&common](std::vector<std::string> actions)
    {
        actions.insert(actions.end(), common.begin(), common.end());
        return actions;
    };
    const std::vector<std::string> moves{"MoveUp", "MoveDown", "MoveLeft", "MoveRight"};
    const std::vector<std::string> absMoves{"MoveUpAbs", "MoveDownAbs", "MoveLeftAbs", "MoveRightAbs"};
    // The first list is taken by value, so the shared lists stay unchanged for the other cases.
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> turns{"TurnLeft", "TurnRight"};
    const std::vector<std::string> sequences{"Abi-0", "Abi-1", "Abi-2", "Abi-3"};
    const std::vector<std::string> cast{"SpecialAttack", "QuickAttack"};
    const std::vector<std::string> separate{"AbiX-0", "AbiX-1", "AbiX-2", "AbiX-3",
                                            "Slot-0", "Slot-1", "Slot-2"};
    // The first four cases show that the turn keys appear only with both absolute and mouse look
    // off. The fifth has mouse cast and separate sequences both on: mouse cast wins, and none of
    // the separate slots' actions are listed.
    const Case cases[] = {
        {false, false, false, false, with(join(join(moves, turns), sequences))},
        {false, true, false, false, with(join(moves, sequences))},
        {true, false, false, false, with(join(absMoves, sequences))},
        {true, true, false, false, with(join(absMoves, sequences))},
        {false, true, true, true, with(join(moves, cast))},
        {false, true, false, true, with(join(moves, separate))},
    };
    OpenBindings(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.absolute << c.mouseLook << c.mouseCast << c.separate);
        Switch(0, "absolute")->mChecked = c.absolute;
        Switch(0, "mouse-look")->mChecked = c.mouseLook;
        Switch(0, "mouse-cast")->mChecked = c.mouseCast;
        Switch(0, "separate-seq")->mChecked = c.separate;
        // Setting the flags directly runs no click handler, so the rows have to be rebuilt by this
        // call.
        menus->ShowBindingOptions(0);
        EXPECT_EQ(Actions(0), c.actions);
    }

    // The plain case: thirteen rows in two columns, the notepad's alone in
    // the last row.
    for (const char* name : {"absolute", "mouse-look", "mouse-cast", "separate-seq"})
        Switch(0, name)->mChecked = 0;
    menus->ShowBindingOptions(0);
    const auto& rows = menus->mBindingRows[0];
    // Four moves, two turns, four sequence keys and three common actions make 13. Row i lies at
    // 0.25 + 0.05 * (i / 2) in whole division, so row 10 is at 0.50 and row 12 at 0.55. Even rows
    // have their label at 0.10 and odd ones at 0.50.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_FLOAT_EQ(rows[0].label->mRelPos.y, 0.25f);
    EXPECT_FLOAT_EQ(rows[1].label->mRelPos.y, 0.25f);
    EXPECT_FLOAT_EQ(rows[1].label->mRelPos.x, 0.50f);
    EXPECT_FLOAT_EQ(rows[10].label->mRelPos.y, 0.50f);
    EXPECT_FLOAT_EQ(rows[11].reader->mRelPos.y, 0.50f);
    EXPECT_FLOAT_EQ(rows[11].reader->mRelPos.x, 0.75f);
    EXPECT_FLOAT_EQ(rows[12].label->mRelPos.y, 0.55f);
    EXPECT_FLOAT_EQ(rows[12].label->mRelPos.x, 0.10f);
}

TEST_F(MenuOptionsTest, ASwitchClickedThroughTheRootKeepsTheKeysChosen)
{
    OpenBindings(0);
    const CMenuScreens::SBindingRow* help = Row(0, "Help");
    ASSERT_NE(help, nullptr);
    help->reader->SetKey(Key::F2);
    // The new key exists only in the row's reader at this point. The click replaces the rows, so
    // the key must be carried over to the new Help row, which is why the row is fetched again
    // below.
    ClickOn("binding-options0", "absolute");
    EXPECT_EQ(Switch(0, "absolute")->mChecked, 1);
    EXPECT_NE(Row(0, "MoveUpAbs"), nullptr);
    ASSERT_NE(Row(0, "Help"), nullptr);
    EXPECT_EQ(Row(0, "Help")->reader->mKey, Key::F2);
}

TEST_F(MenuOptionsTest, SavingMakesTheUserSchemeWithItsFlagsAndKeys)
{
    OpenBindings(0);
    ClickOn("binding-options0", "absolute");
    ClickOn("binding-options0", "mouse-cast");
    // The row is looked up after both switches were clicked, since each click may replace the
    // rows.
    Row(0, "Help")->reader->SetKey(Key::F3);
    ClickOn("binding-options0", "save-options-button");

    CBindManager* user = CBindManager::GetActualBindManager(0);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetName(), L"Custom");
    EXPECT_TRUE(user->IsAbsolute());
    EXPECT_NE(user->GetCastMenu(), nullptr);
    EXPECT_EQ(user->GetActionKey("Help"), Key::F3);
    // The stored scheme goes by its locale key, while the bind manager and the drop list go by the
    // translated text, "Custom".
    for (const ControlsScheme& scheme : options->GetSchemes(0))
        if (scheme.name == "$CTRL_SET_USER")
        {
            EXPECT_EQ(scheme.flags, 18);
        }
    EXPECT_EQ(Visible(), std::vector<std::string>{"options"});
    EXPECT_EQ(dynamic_cast<CDropList*>(Find("options", "controls0"))->GetSelectedText(), L"Custom");
}

TEST_F(MenuOptionsTest, EscapeDuringACaptureKeepsTheRowsKey)
{
    // The root and the game logic both hear the key, in either order.
    for (const bool rootFirst : {true, false})
    {
        SCOPED_TRACE(rootFirst);
        OpenBindings(0);
        const std::vector<std::wstring> before = History();
        const int key = Row(0, "Help")->reader->mKey;
        ASSERT_GE(key, 0);
        // Clicking the reader starts the capture and adds one entry to the history, which Escape
        // has to take away again.
        ClickOn(Row(0, "Help")->reader.Get());
        ASSERT_TRUE(Row(0, "Help")->reader->mWaiting);
        EXPECT_EQ(History().size(), before.size() + 1);

        const System::Event::KeyEvent escape{Key::Escape, false, false, false};
        if (rootFirst)
            mRoot->KeyPressed(escape);
        logic->KeyPressed(escape);
        if (!rootFirst)
            mRoot->KeyPressed(escape);
        // Exactly the capture's entry is gone. If the root and the logic each went back for the
        // same key, a second entry would be missing and the options screen would show instead.
        EXPECT_EQ(History(), before);
        EXPECT_EQ(Visible(), std::vector<std::string>{"binding-options0"});
        EXPECT_EQ(CMenuScreens::RowKey(*Row(0, "Help")), key);
        EXPECT_EQ(Row(0, "Help")->reader->mKey, key);
    }
}

TEST_F(MenuOptionsTest, AMissingUserSchemeIsReportedAndItsKeysStillReachTheOptions)
{
    // Gives the user scheme a translated name that no bind manager of the player has.
    ConsoleTest::WriteFile("data/locale/en/rename.xml",
                           "<root type=\"locale\" name=\"English\" code=\"en\">\n"
                           "<entry key=\"CTRL_SET_USER\" value=\"Nobody\" />\n</root>\n");
    OpenBindings(1);
    // Loaded with the binding screen already open, so it is the save that meets the unknown name.
    CLocalizator::GetSingleton()->LoadLocale("data/locale/en/rename.xml");
    Row(1, "Help")->reader->SetKey(Key::F4);
    RecordedDiagnostics diagnostics;
    ClickOn("binding-options1", "save-options-button");
    EXPECT_NE(
        diagnostics.Text().find("ERROR: bind manger not found: Nobody (CMenuScreens::SaveBindingOptions)"),
        std::string::npos);
    EXPECT_EQ(Visible(), std::vector<std::string>{"options"});
    bool stored = false;
    // The key is stored under the translated scheme name even though no bind manager took it. The
    // search passes over whatever other records the player has.
    for (const KeyBindingRecord& record : options->GetUserBindings(1))
        stored = stored || (record.controls == "Nobody" && record.name == "Help" && record.key == Key::F4);
    EXPECT_TRUE(stored);
}

TEST_F(MenuOptionsTest, EachPlayersSwitchesFollowThatPlayersScheme)
{
    menus->Show(L"options");
    // The choice is made in the drop list alone and is not saved; opening the binding screen must
    // already follow it.
    dynamic_cast<CDropList*>(Find("options", "controls0"))->SetSelectedText(L"Screen directions");
    ClickOn("options", "binding-btn0");
    EXPECT_EQ(Switch(0, "absolute")->mChecked, 1);
    EXPECT_EQ(Switch(0, "mouse-look")->mChecked, 0);
    // A name no scheme answers to leaves the switches as they are.
    Switch(1, "mouse-look")->mChecked = 1;
    // The switch was ticked beforehand, so a reset to off caused by the unknown name would show in
    // the last check.
    menus->mCopySchemes[1] = L"no such scheme";
    dynamic_cast<CDropList*>(Find("options", "controls1"))->SetSelectedText(L"no such scheme");
    menus->ReadOptionsWidgets();
    EXPECT_EQ(Switch(1, "mouse-look")->mChecked, 1);
}
