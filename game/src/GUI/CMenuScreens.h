#ifndef CMENUSCREENS_H
#define CMENUSCREENS_H

#include "GUI/CScreens.h"
#include "GUI/ScreenPictures.h"
#include "GUI/WidgetRef.h"
#include "IFrameListener.h"

#include <SFML/Window/VideoMode.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace GUI
{
class CGameScreens;
class CGUIObject;
class CKeyReader;
class CTextArea;
class CWindow;
class SaveScreen;

// The wide text of a video mode: "800 x 600 x 32".
std::wstring FormatVideoMode(const sf::VideoMode& mode);

// The menu screens outside the game world: main and pause menus, new game
// with the first game's choice of controls, options, the two players'
// key bindings, readme, save and load, the loading screen, achievements and
// the bestiary. Show makes exactly one of their windows visible by name and
// records it in the history, which Back walks back. All of them are built
// on the widget root at the first Show or HideAll; the root owns them.
class CMenuScreens : public CScreens
{
public:
    static constexpr int kPlayers = 2;
    static constexpr int kDifficultySteps = 5;
    static constexpr int kScreenCount = 13;
    // Every name Show knows, in the order its windows are listed.
    static const wchar_t* const kScreenNames[kScreenCount];
    static bool IsScreenName(const std::wstring& name);

    // One row of a key-binding screen. While its key reader waits for a key
    // the key it had is kept here: a capture cancelled with Escape gives it
    // back instead of leaving the action without a key.
    struct SBindingRow
    {
        std::string action;
        WidgetRef<CTextArea> label;
        WidgetRef<CKeyReader> reader;
        bool capturing = false;
        int keyBefore = -1;
    };

    CMenuScreens();
    ~CMenuScreens() override;

    void Show(const std::wstring& name) override;
    void Back() override;
    // Builds what is missing and hides every menu window.
    void HideAll();
    // Hides every menu and forgets the back history: play or the editor
    // takes over.
    void CloseAll();
    // Whether a menu window is shown: it covers the world, whose clicks and
    // keys are the menu's.
    bool IsShowing() const;
    void BuildAll();
    // Gives the in-game screens their "load-game" screen, a save screen of
    // their own built at its first showing.
    void AttachLoadScreen(CGameScreens& screens);
    // One step of the loading window's slide to the right (slide true) or
    // its hiding (false); whether it is still visible.
    bool UpdateLoadingScreen(bool slide);

    void BuildMainMenu();
    void BuildPauseMenu();
    void BuildNewGameOptions();
    void BuildChooseControlsMenu();
    void BuildOptions();
    void BuildBindingOptions();
    void BuildReadme();
    void BuildSaveScreen();
    void BuildLoading();
    void BuildAchievements();
    void BuildBestiary();

    void StartSinglePlayerGame(const std::wstring& script);
    void ChooseControlsScheme(const std::wstring& name);
    // Shows the level's texts in the widget (a text area) and sets the
    // game's difficulty level to the step.
    void OnDifficultyChanged(CGUIObject* widget, unsigned step);
    void OnArcadeToggled();
    void ExitGame();

    void LoadOptionsWidgets();
    void RestoreOptionsWidgets();
    void ReadOptionsWidgets();
    void OpenBindingOptions(const std::wstring& name);
    void SaveOptions();
    void CancelOptions();

    void ShowBindingOptions(int player);
    void SaveBindingOptions(const std::wstring& player);

    void FillAchievements();
    void FillBestiary();
    void ShowBestiaryPage(const std::wstring& name);

    // The key an action's row stands for: the key it had before a capture
    // that has not ended with a key, else its reader's.
    static int RowKey(const SBindingRow& row);

    // The names shown, oldest first.
    std::deque<std::wstring> mHistory;
    std::wstring mPendingScript;

    WidgetRef<CWindow> mMainMenu;
    WidgetRef<CWindow> mPauseMenu;
    WidgetRef<CWindow> mNewGame;
    WidgetRef<CWindow> mChooseControls;
    WidgetRef<CWindow> mOptions;
    std::array<WidgetRef<CWindow>, kPlayers> mBindingWindows;
    WidgetRef<CWindow> mReadme;
    std::unique_ptr<SaveScreen> mSaveScreen;
    // The in-game screens' load screen; null until first shown.
    std::unique_ptr<SaveScreen> mGameLoadScreen;
    WidgetRef<CWindow> mLoading;
    WidgetRef<CWindow> mAchievements;
    WidgetRef<CWindow> mBestiary;
    std::array<std::vector<SBindingRow>, kPlayers> mBindingRows;

    // The options screen's values kept across a key-binding visit.
    bool mCopyFullscreen = false;
    bool mCopyVsync = false;
    bool mCopyStereo = false;
    float mCopySoundVolume = 1.0f;
    float mCopyMusicVolume = 1.0f;
    std::array<std::wstring, kPlayers> mCopySchemes;

private:
    // Every menu window visible exactly when its name is the one given; the
    // empty name hides them all.
    void ShowOnly(const std::wstring& name);
    // Every menu window (null while not built) with the name Show knows it
    // by: showing them, hiding them, asking whether one shows and dressing
    // them all read this one list.
    struct SMenuWindow
    {
        CGUIObject* window;
        const wchar_t* name;
    };
    std::array<SMenuWindow, 12> MenuWindows() const;
    void HideCursor();
    // Loads the pictures (and the fixed label font) of every visible screen
    // not dressed yet: a screen shown and hidden again before a frame is
    // drawn (the main menu of the editor's start-up) never loads them.
    void DressVisible();
    void BuildGridFrame(const std::string& prefix, WidgetRef<CWindow>& window);

    ScreenPictures mPictures;

    // Every frame step, in every run state: dresses the screens shown and
    // slides the loading window out while it is visible (nothing else steps
    // it).
    class LoadingSlide : public IFrameListener
    {
    public:
        explicit LoadingSlide(CMenuScreens& screens) : mScreens(screens) {}
        void FrameStarted(float secondsElapsed) override;
        bool RunsInState(int) override { return true; }

    private:
        CMenuScreens& mScreens;
    };
    LoadingSlide mLoadingSlide{*this};
};
} // namespace GUI

#endif
