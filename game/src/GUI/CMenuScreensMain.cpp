// The main, pause and new-game menus and the first game's choice of controls.
#include "CGame.h"
#include "CGameOptions.h"
#include "CLocale.h"
#include "CLocalizator.h"
#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/MenuWidgets.h"
#include "GUI/ScreenTexts.h"
#include "Logic/CLogic.h"
#include "Utils/StringUtils.h"
#include "commands/CCommands.h"
#include "input/CBindManager.h"

#include <filesystem>

using System::Input::CBindManager;

namespace GUI
{
namespace
{
// The header and button sizes are passed together with a text mode of 1. The tooltip offset is
// used as it stands for the left column of buttons and negated for the right one.
constexpr float kChooseHeaderSize = 30.0f;
constexpr float kChooseButtonSize = 20.0f;
constexpr float kChooseTooltipDx = 400.0f;

// One button of a menu column. y is a fraction of the window's height, and label is the key handed
// to EntryLabel, not the text the player reads.
struct SMenuRow
{
    float y;
    const char* name;
    const char* label;
    std::function<void()> click;
};

// Lays the rows out in one centred column: each button starts at 0.30 and is 0.40 wide, which
// leaves 0.30 free on the right as well. A row with y 0.25 covers the heights 0.25 to 0.35.
void MenuRows(CWindow* window, ScreenPictures& pictures, const std::string& screen,
              const std::vector<SMenuRow>& rows)
{
    const std::string font = LocaleFont(CLocale::FontMenu);
    for (const SMenuRow& row : rows)
    {
        CButton* button = Menu::MenuButton(window, row.name, sf::Vector2f(0.30f, row.y),
                                           sf::Vector2f(0.40f, 0.10f), pictures, screen);
        Menu::EntryLabel(button, row.label, font);
        // The handler is copied into the button, since the callers pass a temporary list that is
        // gone once this call returns.
        button->mOnClick = row.click;
    }
}
} // namespace

void CMenuScreens::BuildMainMenu()
{
    // A second call changes nothing: the member is set at the end of the first build, and another
    // window would bear the same name.
    if (mMainMenu)
        return;
    CWindow* window = Menu::MenuWindow("main-menu", Menu::kMainMenuBackground, mPictures);
    // Rows follow each other at their own height of 0.10, so they touch. The step from 0.65 to
    // 0.85 leaves one row empty and sets the exit button apart.
    MenuRows(window, mPictures, "main-menu",
             {
                 {0.25f, "new-game-button", "MENU_NEW_GAME", [this] { Show(L"new-game-options"); }},
                 {0.35f, "load-game-button", "MENU_LOAD_GAME", [this] { Show(L"load-screen"); }},
                 {0.45f, "options-button", "MENU_OPTIONS", [this] { Show(L"options"); }},
                 {0.55f, "readme-button", "MENU_README", [this] { Show(L"readme-screen"); }},
                 {0.65f, "bestiary-button", "MENU_BESTIARY", [this] { Show(L"bestiary"); }},
                 {0.85f, "exit-game-button", "MENU_EXIT", [this] { ExitGame(); }},
             });
    mMainMenu = window;
}

void CMenuScreens::BuildPauseMenu()
{
    if (mPauseMenu)
        return;
    CWindow* window = Menu::MenuWindow("pause-menu", Menu::kMainMenuBackground, mPictures);
    // Seven rows have to fit here, so they stand 0.09 apart. Leaving from this menu runs a command
    // that returns to the main menu, whereas the main menu's exit button calls ExitGame.
    MenuRows(window, mPictures, "pause-menu",
             {
                 {0.30f, "continue-game-button", "MENU_CONTINUE", [this] { Back(); }},
                 {0.39f, "new-game-button", "MENU_NEW_GAME", [this] { Show(L"new-game-options"); }},
                 {0.48f, "load-game-button", "MENU_LOAD_GAME", [this] { Show(L"load-screen"); }},
                 {0.57f, "save-game-button", "MENU_SAVE_GAME", [this] { Show(L"save-screen"); }},
                 {0.66f, "options-button", "MENU_OPTIONS", [this] { Show(L"options"); }},
                 {0.75f, "readme-button", "MENU_README", [this] { Show(L"readme-screen"); }},
                 {0.84f, "exit-game-button", "MENU_EXIT",
                  [] { CCommands::GetSingleton()->Execute(L"exit-to-main-menu", ECommandTrust::Full); }},
             });
    mPauseMenu = window;
}

// The difficulty and arcade controls act as soon as they are used, through their own handlers, so
// the start buttons only have to name the script to run. Both single-player entries go through
// StartSinglePlayerGame, which may ask for a controls scheme first; the two-player entry starts
// its game directly.
void CMenuScreens::BuildNewGameOptions()
{
    if (mNewGame)
        return;
    const std::string screen = "ng-options";
    CWindow* window = Menu::MenuWindow(screen, Menu::kOptionsBackground, mPictures);
    const std::string font = LocaleFont(CLocale::FontMenu);
    const struct
    {
        float y;
        const char* name;
        const char* label;
        std::function<void()> click;
    } buttons[] = {
        {0.30f, "single-player-button", "MENU_1_PLAYER_TUTORIAL",
         [this] { StartSinglePlayerGame(L"new-game-tutorial"); }},
        {0.43f, "single-player-button", "MENU_1_PLAYER", [this] { StartSinglePlayerGame(L"new-game"); }},
        {0.56f, "hot-seat-button", "MENU_2_PLAYERS",
         [] { CLogic::GetSingleton()->StartNewGame(L"new-game-hs", ECommandTrust::Full); }},
        {0.69f, "return-button", "MENU_RETURN", [this] { Back(); }},
    };
    for (const auto& spec : buttons)
    {
        CButton* button = Menu::MenuButton(window, spec.name, sf::Vector2f(0.25f, spec.y),
                                           sf::Vector2f(0.50f, 0.10f), mPictures, screen);
        Menu::EntryLabel(button, spec.label, font);
        // Copied, because the table of buttons is a local that ends with this method.
        button->mOnClick = spec.click;
    }
    // The text is built for step 0, which OnDifficultyChanged also shows as DIFFICULTY_1.
    CTextArea* text =
        Menu::DialogText(window, "difficulty-string", sf::Vector2f(0.15f, 0.23f), sf::Vector2f(0.30f, 0.04f),
                         LocaleText("DIFFICULTY") + LocaleText("DIFFICULTY_1"));
    CScrollBar* bar =
        Menu::MenuScrollBar(window, "difficulty-bar", sf::Vector2f(0.45f, 0.22f), sf::Vector2f(0.20f, 0.04f),
                            kDifficultySteps, 0.16f, mPictures, screen);
    // The handler outlives this method, so it holds a reference to the text that it asks again at
    // each step. OnDifficultyChanged accepts a null from it.
    bar->mOnStep = [this, text = WidgetRef<CTextArea>(text)](std::intptr_t, int32_t step)
    { OnDifficultyChanged(text.Get(), static_cast<unsigned>(step)); };
    CCheckBox* arcade = Menu::MenuCheckBox(window, "arcade", sf::Vector2f(0.70f, 0.22f),
                                           sf::Vector2f(0.04f, 0.05f), mPictures, screen);
    arcade->mCallbacks[EVENT_LEFT_RELEASED] = [this] { OnArcadeToggled(); };
    Menu::DialogText(window, "arcade-txt", sf::Vector2f(0.75f, 0.23f), sf::Vector2f(0.15f, 0.08f),
                     LocaleText("ARCADE_MODE"));
    mNewGame = window;
}

// Offers player 0 the listed schemes in two columns, each with a tooltip describing its keys.
// Picking one starts the script that StartSinglePlayerGame left in mPendingScript.
void CMenuScreens::BuildChooseControlsMenu()
{
    if (mChooseControls)
        return;
    const std::string screen = "choose-controls-menu";
    CWindow* window = Menu::MenuWindow(screen, Menu::kOptionsBackground, mPictures);
    const std::string font = LocaleFont(CLocale::FontMenu);
    CTextArea* header = window->CreateTextArea("header");
    header->mRelPos = sf::Vector2f(0.0f, 0.10f);
    header->mRelSize = sf::Vector2f(1.0f, 0.10f);
    header->mCentred = true;
    header->SetTextSize(1, font, kChooseHeaderSize);
    header->mText = LocaleText("CHOOSE_CONTROLS_SCHEME");

    // Counts only the listed schemes, so that hidden ones leave no holes in the grid.
    int marked = 0;
    const std::vector<ControlsScheme>& schemes = CGameOptions::GetSingleton()->GetSchemes(0);
    for (size_t i = 0; i < schemes.size(); ++i)
    {
        if (!(schemes[i].flags & ControlsScheme::Listed))
            continue;
        // Here i names the widgets and j places them. If only schemes 0 and 2 are listed, they
        // become controls0 at x 0.10 and controls2 at x 0.50, both in the row at 0.30.
        const int j = marked++;
        // The translated name is the button's text, the key for finding the bind manager and the
        // value stored in the options, so all three must use this same string.
        const std::wstring name = CLocalizator::GetSingleton()->Translate(schemes[i].name);
        CButton* button = Menu::MenuButton(window, "controls" + std::to_string(i),
                                           sf::Vector2f(0.10f + 0.40f * static_cast<float>(j % 2),
                                                        0.30f + 0.15f * static_cast<float>(j / 2)),
                                           sf::Vector2f(0.40f, 0.10f), mPictures, screen);
        Menu::TextLabel(button, name, 1, kChooseButtonSize, font);
        button->mOnClick = [this, name] { ChooseControlsScheme(name); };
        std::wstring tip;
        // A scheme without a bind manager still gets its button, with an empty tip.
        if (CBindManager* binds = CBindManager::FindBindManager(0, name))
        {
            tip = binds->GetMenuText();
            tip += L"\n";
            tip += binds->GetBindingsDescription();
        }
        // The tip is shifted towards the other column: by 400 from the left one, by -400 from the
        // right one.
        Menu::Tooltip(button, "choose-controls" + std::to_string(i), tip,
                      j % 2 == 0 ? kChooseTooltipDx : -kChooseTooltipDx, mPictures, screen);
    }
    // Rows of schemes stand at 0.30, 0.45 and 0.60, so six of them fit above this button; a
    // seventh would begin at its height of 0.75.
    CButton* back = Menu::MenuButton(window, "return", sf::Vector2f(0.30f, 0.75f), sf::Vector2f(0.40f, 0.10f),
                                     mPictures, screen);
    Menu::TextLabel(back, LocaleText("MENU_RETURN"), 1, kChooseButtonSize, font);
    back->mOnClick = [this] { Back(); };
    mChooseControls = window;
}

// Starts the script at once, or goes through the choice of controls while the marker file
// first_game exists in the user folder.
void CMenuScreens::StartSinglePlayerGame(const std::wstring& script)
{
    // With an error code, exists() returns false instead of throwing when the folder can't be
    // read, and the game then starts without the question.
    std::error_code ec;
    if (std::filesystem::exists(CGameOptions::GetSingleton()->GetUserFolder() + "/first_game", ec))
    {
        // Kept until a scheme is chosen, because ChooseControlsScheme receives only the scheme's
        // name.
        mPendingScript = script;
        Show(L"choose-controls-menu");
        return;
    }
    CLogic::GetSingleton()->StartNewGame(script, ECommandTrust::Full);
}

// Relies on mPendingScript, so the screen has to be reached through StartSinglePlayerGame.
void CMenuScreens::ChooseControlsScheme(const std::wstring& name)
{
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetControlsScheme(0, WStringToUtf8(name));
    // Written out before the game starts, so the choice is already on file whatever happens in the
    // game.
    options->Save();
    CLogic::GetSingleton()->StartNewGame(mPendingScript, ECommandTrust::Full);
}

// Takes the bar's step counted from zero. With the text gone, neither the label nor the level
// changes.
void CMenuScreens::OnDifficultyChanged(CGUIObject* widget, unsigned step)
{
    if (!widget || widget->mKind != WIDGET_TEXT_AREA)
        return;
    auto* text = static_cast<CTextArea*>(widget);
    // The text keys count from one and the levels from zero: step 2 shows DIFFICULTY_3 and sets
    // level 2.
    text->mText = LocaleText("DIFFICULTY") + LocaleText("DIFFICULTY_" + std::to_string(step + 1));
    text->mDirty = true;
    CLogic::GetSingleton()->SetDifficultyLevel(static_cast<int>(step));
}

// Reads the state from the box instead of flipping a flag of its own, so the game is told what the
// player sees.
void CMenuScreens::OnArcadeToggled()
{
    // These names must match the ones BuildNewGameOptions gives the window and the box; if either
    // is not found, no command runs.
    CGUIObject* window = CRoot::GetSingleton()->FindObject("ng-options");
    CGUIObject* box = window ? window->FindObject("arcade") : nullptr;
    if (!box || box->mKind != WIDGET_CHECK_BOX)
        return;
    const bool on = static_cast<CCheckBox*>(box)->mChecked != 0;
    CCommands::GetSingleton()->Execute(on ? L"set-arcade-mode on" : L"set-arcade-mode off",
                                       ECommandTrust::Full);
}

void CMenuScreens::ExitGame()
{
    CLogic* logic = CLogic::GetSingleton();
    // Only a game left from the pause menu is saved, and this has to come before Quit.
    if (logic->GetState() == L"pause-menu")
        logic->SaveGame(CGameOptions::GetSingleton()->GetUserFolder() + "/game.save", true, true);
    // The host ends the program its own way: the editor closes its frame as
    // its close button does.
    CGame::GetSingleton()->Quit();
}
} // namespace GUI
