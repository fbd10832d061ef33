// The menu screens' history, the main, pause and new-game menus and the
// first game's choice of controls.
#include "CGame.h"
#include "GUI/CCheckBox.h"
#include "GUI/CImageBox.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "game/GUI/MenuScreensTestSupport.h"
#include "input/CBindManager.h"

#include <filesystem>

using namespace GUI;
using System::Input::CBindManager;

namespace
{
bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}
} // namespace

TEST_F(MenuScreensTest, TheGameLogicStartsOnTheMainMenuAndTheEditorHidesIt)
{
    EXPECT_EQ(Visible(), std::vector<std::string>{"main-menu"});
    EXPECT_EQ(History(), std::vector<std::wstring>{L"main-menu"});
    // The history has to go with the window: an entry left in it would give a later Back in the
    // editor a screen to return to.
    logic->EnterEditor();
    EXPECT_TRUE(Visible().empty());
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(logic->GetState(), L"editor");
}

TEST_F(MenuScreensTest, HistoryWalksBackThroughTheScreensShown)
{
    // "<back>" calls Back; any other word is shown.
    struct Case
    {
        const char* title;
        // The logic's state set before the steps; showing a screen does not change it.
        const wchar_t* state;
        std::vector<std::wstring> steps;
        // Oldest first, so the last entry is the screen that the next Back leaves.
        std::vector<std::wstring> history;
        std::vector<std::string> visible;
        // Also decides the expected pause: the game runs on only where this is "playing".
        const wchar_t* stateAfter;
    };
    // Back drops the last entry and shows the one before it. A screen shown twice is entered
    // twice, so main-menu, options, options and Back leave main-menu, options. The loading screen
    // is never entered: Back from it drops readme-screen, the last entry, and lands on main-menu.
    // With nothing left to show, the state decides: the pause menu gives way to play, the main
    // menu stays with its entry, and the editor just closes the menu.
    const Case cases[] = {
        {"options and back",
         L"main-menu",
         {L"main-menu", L"options", L"<back>"},
         {L"main-menu"},
         {"main-menu"},
         L"main-menu"},
        {"twice the same screen",
         L"main-menu",
         {L"main-menu", L"options", L"options", L"<back>"},
         {L"main-menu", L"options"},
         {"options"},
         L"main-menu"},
        {"loading keeps the history",
         L"main-menu",
         {L"main-menu", L"readme-screen", L"loading"},
         {L"main-menu", L"readme-screen"},
         {"loading-screen"},
         L"main-menu"},
        {"back after loading leaves the screen before it",
         L"main-menu",
         {L"main-menu", L"readme-screen", L"loading", L"<back>"},
         {L"main-menu"},
         {"main-menu"},
         L"main-menu"},
        {"save and load share a window",
         L"pause-menu",
         {L"pause-menu", L"load-screen"},
         {L"pause-menu", L"load-screen"},
         {"save-screen"},
         L"pause-menu"},
        {"back from the pause menu plays on", L"pause-menu", {L"pause-menu", L"<back>"}, {}, {}, L"playing"},
        {"back from the main menu stays",
         L"main-menu",
         {L"main-menu", L"<back>"},
         {L"main-menu"},
         {"main-menu"},
         L"main-menu"},
        {"an unknown name hides every menu",
         L"main-menu",
         {L"main-menu", L"no-such-screen"},
         {L"main-menu", L"no-such-screen"},
         {},
         L"main-menu"},
        // The editor has no game behind its menus: they close and it stays.
        {"back in the editor stays in the editor", L"editor", {L"options", L"<back>"}, {}, {}, L"editor"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        // The rows share one set of menus, so the history and windows of the row before are
        // removed first.
        menus->mHistory.clear();
        menus->HideAll();
        logic->SetState(c.state, L"set-logic-state");
        // Paused beforehand, so that a row ending in "playing" proves that Back lifted the pause,
        // and the others that it was left alone.
        CGame::GetSingleton()->mPaused = true;
        for (const std::wstring& step : c.steps)
            if (step == L"<back>")
                menus->Back();
            else
                menus->Show(step);
        EXPECT_EQ(History(), c.history);
        EXPECT_EQ(Visible(), c.visible);
        EXPECT_EQ(logic->GetState(), c.stateAfter);
        EXPECT_EQ(CGame::GetSingleton()->mPaused, std::wstring(c.stateAfter) != L"playing");
    }
}

TEST_F(MenuScreensTest, CancelOnTheOptionsOpenedInTheEditorKeepsTheEditor)
{
    logic->EnterEditor();
    ConsoleTest::Execute(L"gui-show-menu options");
    EXPECT_EQ(Visible(), std::vector<std::string>{"options"});
    // The button has the same effect here as Back with a single entry: the window closes and the
    // state stays.
    ClickOn("options", "exit-options-button");
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(logic->GetState(), L"editor");
}

TEST_F(MenuScreensTest, EveryNameOfTheConsoleCommandShowsExactlyOneWindow)
{
    const struct
    {
        // The name given to the command, which can differ from the window's own:
        // "new-game-options" shows "ng-options", and both "save-screen" and "load-screen" show
        // "save-screen".
        const wchar_t* name;
        const char* window;
    } cases[] = {
        {L"main-menu", "main-menu"},
        {L"pause-menu", "pause-menu"},
        {L"new-game-options", "ng-options"},
        {L"choose-controls-menu", "choose-controls-menu"},
        {L"options", "options"},
        {L"binding-options0", "binding-options0"},
        {L"binding-options1", "binding-options1"},
        {L"readme-screen", "readme-screen"},
        {L"save-screen", "save-screen"},
        {L"load-screen", "save-screen"},
        {L"loading", "loading-screen"},
        {L"achievements", "achievements-screen"},
        {L"bestiary", "bestiary-screen"},
    };
    for (const auto& c : cases)
    {
        ConsoleTest::Execute(std::wstring(L"gui-show-menu ") + c.name);
        // Nothing is hidden between the rows, so a single visible window also means that showing a
        // menu hid the one before.
        EXPECT_EQ(Visible(), std::vector<std::string>{c.window}) << WStringToUtf8(c.name);
        EXPECT_FALSE(mRoot->mCursor->mVisible);
    }
}

TEST_F(MenuScreensTest, ANameNoMenuHasIsAnsweredAndShowsNothingElse)
{
    ConsoleTest::Execute(L"gui-show-menu main-menu");
    // Taken before the bad name, to show that the command refuses it without touching the history.
    // CMenuScreens::Show itself does not refuse: given an unknown name it hides the menus and
    // enters the name.
    const std::vector<std::wstring> history = History();
    const std::vector<std::wstring> said = ConsoleTest::Execute(L"gui-show-menu nowhere");
    ASSERT_FALSE(said.empty());
    const std::wstring line = ConsoleTest::Joined(said);
    EXPECT_NE(line.find(L"usage: gui-show-menu menu-name; no menu is named nowhere"), std::wstring::npos)
        << line;
    // The answer names every menu.
    for (const wchar_t* name : GUI::CMenuScreens::kScreenNames)
        EXPECT_NE(line.find(name), std::wstring::npos) << WStringToUtf8(name);
    EXPECT_EQ(Visible(), std::vector<std::string>{"main-menu"});
    EXPECT_EQ(History(), history);
}

TEST_F(MenuScreensTest, AMenuOpenedOverAGameCoversItsHudsUntilPlayResumes)
{
    logic->SetState(L"playing", L"set-logic-state");
    menus->HideAll();
    // With an empty history, options becomes the only entry, so the Back below finds no earlier
    // screen and returns to the game.
    menus->mHistory.clear();
    const GUI::CWindow* hud = logic->mGameScreens.mHuds[0].mWindow.Get();
    ASSERT_NE(hud, nullptr);
    // The HUD must be up before the menu opens, or finding it hidden afterwards would prove
    // nothing.
    ASSERT_TRUE(hud->mVisible);
    ConsoleTest::Execute(L"gui-show-menu options");
    EXPECT_EQ(Visible(), std::vector<std::string>{"options"});
    EXPECT_FALSE(hud->mVisible);
    menus->Back();
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(logic->GetState(), L"playing");
    EXPECT_TRUE(hud->mVisible);
}

// A key-binding screen goes with every other menu: left up, it would stay
// over whatever takes the canvas next and keep its clicks and keys.
TEST_F(MenuScreensTest, HideAllHidesAKeyBindingScreenToo)
{
    for (const wchar_t* screen : {L"binding-options0", L"binding-options1"})
    {
        SCOPED_TRACE(WStringToUtf8(screen));
        menus->Show(screen);
        // Makes sure the screen really came up, so that the checks after HideAll cannot pass on a
        // screen that never showed.
        ASSERT_TRUE(menus->IsShowing());
        menus->HideAll();
        EXPECT_TRUE(Visible().empty());
        EXPECT_FALSE(menus->IsShowing());
    }
}

TEST_F(MenuScreensTest, MainMenuButtonsOpenTheirScreens)
{
    const struct
    {
        const char* button;
        const char* window;
    } cases[] = {
        {"new-game-button", "ng-options"},      {"load-game-button", "save-screen"},
        {"options-button", "options"},          {"readme-button", "readme-screen"},
        {"bestiary-button", "bestiary-screen"},
    };
    for (const auto& c : cases)
    {
        // Each row starts from an empty history, so the count below is 2, the main menu and the
        // screen opened from it, instead of growing from row to row.
        menus->mHistory.clear();
        menus->Show(L"main-menu");
        ClickOn("main-menu", c.button);
        EXPECT_EQ(Visible(), std::vector<std::string>{c.window}) << c.button;
        EXPECT_EQ(History().size(), 2u) << c.button;
    }
}

TEST_F(MenuScreensTest, TheMainMenusExitEndsTheProgramThroughItsHost)
{
    int quits = 0;
    CGame::GetSingleton()->SetQuitHandler([&quits] { ++quits; });
    ClickOn("main-menu", "exit-game-button");
    EXPECT_EQ(quits, 1);
    // The handler holds a reference to the local counter, so it is taken out before the counter
    // goes out of scope.
    CGame::GetSingleton()->SetQuitHandler(nullptr);
}

TEST_F(MenuScreensTest, ContinueResumesFromThePauseMenuAndGoesBackFromAboveIt)
{
    logic->SetState(L"pause-menu", L"set-logic-state");
    CGame::GetSingleton()->mPaused = true;
    menus->mHistory.clear();
    menus->Show(L"main-menu");
    menus->Show(L"pause-menu");
    ClickOn("pause-menu", "continue-game-button");
    // Below the pause menu lies the main menu, so Continue acts as Back: it shows that entry and
    // leaves the state alone.
    EXPECT_EQ(Visible(), std::vector<std::string>{"main-menu"});
    EXPECT_EQ(logic->GetState(), L"pause-menu");

    menus->mHistory.clear();
    menus->Show(L"pause-menu");
    menus->Show(L"options");
    // Options is left again, which makes the pause menu the only entry; Continue then has nothing
    // to go back to and resumes play.
    menus->Back();
    ClickOn("pause-menu", "continue-game-button");
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(logic->GetState(), L"playing");
    EXPECT_FALSE(CGame::GetSingleton()->mPaused);
}

TEST_F(MenuScreensTest, TheFirstGameAsksForTheControlsAndStartsTheGameChosenBefore)
{
    // Each a game: player 0 on a map.
    const std::string game = "new-player 0\nload-map test.xml\n";
    // Each script first records a word of its own, so the recorded words tell which scripts ran
    // and in what order.
    ConsoleTest::WriteFile("data/console/new-game-tutorial.console", "test-record tutorial\n" + game);
    ConsoleTest::WriteFile("data/console/new-game.console", "test-record plain\n" + game);
    const std::string marker = options->GetUserFolder() + "/first_game";
    // While this file exists, a one-player game asks for the controls first; the test relies on it
    // being there at the start.
    ASSERT_TRUE(Exists(marker));

    menus->Show(L"new-game-options");
    CWindow* newGame = dynamic_cast<CWindow*>(Find("ng-options"));
    ASSERT_NE(newGame, nullptr);
    // Both one-player buttons share a name: the tutorial is the first.
    ClickOn(newGame->GetChildren()[0].get());
    EXPECT_EQ(Visible(), std::vector<std::string>{"choose-controls-menu"});
    // The script is only remembered here; it runs once a scheme is picked.
    EXPECT_EQ(menus->mPendingScript, L"new-game-tutorial");

    // The four schemes of player 0 offered on this menu, in two columns.
    const struct
    {
        const char* button;
        float x;
        float y;
        const wchar_t* scheme;
    } offered[] = {
        {"controls0", 0.10f, 0.30f, L"Keyboard"},
        {"controls1", 0.50f, 0.30f, L"Keyboard and mouse"},
        {"controls2", 0.10f, 0.45f, L"Screen directions"},
        {"controls3", 0.50f, 0.45f, L"Custom"},
    };
    for (const auto& o : offered)
    {
        auto* button = dynamic_cast<CButton*>(Find("choose-controls-menu", o.button));
        ASSERT_NE(button, nullptr) << o.button;
        EXPECT_FLOAT_EQ(button->mRelPos.x, o.x) << o.button;
        EXPECT_FLOAT_EQ(button->mRelPos.y, o.y) << o.button;
        EXPECT_EQ(button->GetText(), o.scheme) << o.button;
        ASSERT_TRUE(button->mTooltip);
        // For controls0 the name is "choose-controls0_tooltip".
        EXPECT_EQ(button->mTooltip->mName, std::string("choose-") + o.button + "_tooltip");
    }

    // Back and a one-player game again: the new choice replaces the old.
    ClickOn("choose-controls-menu", "return");
    EXPECT_EQ(Visible(), std::vector<std::string>{"ng-options"});
    // Going back does not drop the remembered script; only the next one-player button replaces it.
    EXPECT_EQ(menus->mPendingScript, L"new-game-tutorial");
    ClickOn(newGame->GetChildren()[1].get());
    EXPECT_EQ(menus->mPendingScript, L"new-game");

    // One click does the whole step: it binds the scheme to player 0, writes the configuration,
    // removes the marker and runs the remembered script.
    ClickOn("choose-controls-menu", "controls1");
    EXPECT_EQ(CBindManager::GetActualBindManager(0)->GetName(), L"Keyboard and mouse");
    EXPECT_FALSE(Exists(marker));
    EXPECT_TRUE(Exists(options->GetUserFolder() + "/config.xml"));
    // Only "plain" was recorded, so the tutorial chosen first and then replaced never ran.
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"plain"});
    EXPECT_EQ(logic->GetState(), L"playing");
    EXPECT_TRUE(Visible().empty());
    EXPECT_TRUE(History().empty());

    // With the marker gone the game starts at once.
    logic->SetState(L"main-menu", L"set-logic-state");
    menus->Show(L"new-game-options");
    ClickOn(newGame->GetChildren()[0].get());
    // The record still holds the first game's word, so the tutorial comes second. The extra
    // parentheses keep the macro from splitting its argument at the comma inside the braces.
    EXPECT_EQ(ConsoleTest::RecordedWords(), (std::vector<std::wstring>{L"plain", L"tutorial"}));
}

TEST_F(MenuScreensTest, TwoPlayersStartAtOnceEvenOnTheFirstGame)
{
    ConsoleTest::WriteFile("data/console/new-game-hs.console",
                           "test-record two\nnew-player 0\nnew-player 1\nload-map test.xml\n");
    menus->Show(L"new-game-options");
    // No scheme is picked in this test: the script has run and the state is "playing" right after
    // this click, without the controls menu between.
    ClickOn("ng-options", "hot-seat-button");
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"two"});
    EXPECT_EQ(logic->GetState(), L"playing");
}

TEST_F(MenuScreensTest, TheDifficultyBarShowsTheLevelAndSetsItsFactor)
{
    menus->Show(L"new-game-options");
    auto* bar = dynamic_cast<CScrollBar*>(Find("ng-options", "difficulty-bar"));
    auto* text = dynamic_cast<CTextArea*>(Find("ng-options", "difficulty-string"));
    ASSERT_TRUE(bar && text);
    EXPECT_EQ(text->mText, L"Difficulty: easy");
    EXPECT_EQ(bar->mSteps, 5);
    // The bar snapped to its fourth step.
    bar->mOnStep(bar->mStepArg, 3);
    EXPECT_EQ(text->mText, L"Difficulty: very hard");
    EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), 2.0f);

    // Anything but a text area changes nothing.
    menus->OnDifficultyChanged(bar, 1);
    // Step 1 was passed along with the bar itself, yet the factor is still the 2.0 of step 3: the
    // kind of widget is checked before the level is applied.
    EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), 2.0f);
}

TEST_F(MenuScreensTest, TheArcadeBoxRunsTheArcadeCommandWithItsNewState)
{
    menus->Show(L"new-game-options");
    ClickOn("ng-options", "arcade");
    EXPECT_TRUE(logic->mArcadeMode);
    // The second click has to turn the mode off again, which shows that the command follows the
    // box and does not merely switch the mode on.
    ClickOn("ng-options", "arcade");
    EXPECT_FALSE(logic->mArcadeMode);
}
