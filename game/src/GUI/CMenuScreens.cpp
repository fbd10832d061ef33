/*
 * Builds the menu windows when they are first needed, switches between them by name and keeps the
 * trail that the back buttons follow. Show builds what is missing, makes the named window visible
 * and then refills the screens whose contents change; Back drops the newest name and goes through
 * Show again. Visibility is set and read through the list that MenuWindows puts together, so a new
 * window has to be entered there. A frame listener registered by the constructor loads the
 * pictures of visible windows and slides the loading window away.
 */
#include "GUI/CMenuScreens.h"

#include "CGame.h"
#include "CGameOptions.h"
#include "GUI/CGameScreens.h"
#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "GUI/MenuWidgets.h"
#include "GUI/SaveScreen.h"
#include "Logic/CLogic.h"

#include <algorithm>

namespace GUI
{
namespace
{
constexpr const char* kLoadingBackground = "data/GUI/loading-screen.jpg";
// The part of the distance to the right edge the loading window keeps at
// each step of its slide.
constexpr float kSlideKeep = 0.95f;

void MenuSetShown(CGUIObject* window, bool visible)
{
    if (window)
        window->SetVisible(visible, true);
}
} // namespace

const wchar_t* const CMenuScreens::kScreenNames[kScreenCount] = {
    L"main-menu",        L"pause-menu",       L"new-game-options", L"choose-controls-menu", L"options",
    L"binding-options0", L"binding-options1", L"readme-screen",    L"save-screen",          L"load-screen",
    L"loading",          L"achievements",     L"bestiary"};

bool CMenuScreens::IsScreenName(const std::wstring& name)
{
    // The wstring comparison goes by characters, case included, so "Options" is not a known name.
    for (const wchar_t* known : kScreenNames)
        if (name == known)
            return true;
    return false;
}

CMenuScreens::CMenuScreens()
{
    CGame::GetSingleton()->AddFrameListener(&mLoadingSlide);
}

CMenuScreens::~CMenuScreens() = default;

void CMenuScreens::BuildAll()
{
    BuildMainMenu();
    BuildPauseMenu();
    BuildNewGameOptions();
    BuildChooseControlsMenu();
    BuildOptions();
    // Called at every Show and HideAll, while the builders around it that are defined here skip
    // what already exists.
    LoadOptionsWidgets();
    BuildBindingOptions();
    BuildReadme();
    BuildSaveScreen();
    BuildLoading();
    BuildAchievements();
    BuildBestiary();
}

std::array<CMenuScreens::SMenuWindow, 12> CMenuScreens::MenuWindows() const
{
    // Thirteen names share twelve windows: saving and loading use the same one, which is listed as
    // "save-screen" only.
    return {{
        {mMainMenu.Get(), L"main-menu"},
        {mPauseMenu.Get(), L"pause-menu"},
        {mNewGame.Get(), L"new-game-options"},
        {mChooseControls.Get(), L"choose-controls-menu"},
        {mOptions.Get(), L"options"},
        {mBindingWindows[0].Get(), L"binding-options0"},
        {mBindingWindows[1].Get(), L"binding-options1"},
        {mReadme.Get(), L"readme-screen"},
        {mSaveScreen ? mSaveScreen->window.Get() : nullptr, L"save-screen"},
        {mLoading.Get(), L"loading"},
        {mAchievements.Get(), L"achievements"},
        {mBestiary.Get(), L"bestiary"},
    }};
}

void CMenuScreens::ShowOnly(const std::wstring& name)
{
    for (const SMenuWindow& entry : MenuWindows())
    {
        // No entry carries the name "load-screen", so for it the shared window is recognised by
        // its address. The null test keeps windows that are not built from matching.
        const bool shown =
            name == entry.name || (entry.window && mSaveScreen && entry.window == mSaveScreen->window.Get() &&
                                   name == L"load-screen");
        MenuSetShown(entry.window, shown);
    }
}

bool CMenuScreens::IsShowing() const
{
    const auto windows = MenuWindows();
    // Windows not built yet are null and count as hidden, so this can be asked before the first
    // Show.
    return std::any_of(windows.begin(), windows.end(),
                       [](const SMenuWindow& entry) { return entry.window && entry.window->mVisible; });
}

void CMenuScreens::HideCursor()
{
    if (CImageBox* cursor = CRoot::GetSingleton()->mCursor.Get())
        cursor->SetVisible(false, true);
}

void CMenuScreens::Show(const std::wstring& name)
{
    BuildAll();
    // The empty name means leaving the menus: the game runs on and ShowOnly below matches no
    // window.
    if (name.empty())
    {
        CGame::GetSingleton()->mPaused = false;
        CLogic::GetSingleton()->SetState(L"playing", L"the menus");
    }
    else if (name != L"loading")
    {
        // The loading screen stays out of the history, so Back does not return to it.
        mHistory.push_back(name);
    }
    ShowOnly(name);
    HideCursor();

    if (name == L"binding-options0")
        ShowBindingOptions(0);
    else if (name == L"binding-options1")
        ShowBindingOptions(1);
    else if (name == L"save-screen" || name == L"load-screen")
        mSaveScreen->Show(name == L"save-screen");
    else if (name == L"achievements")
        FillAchievements();
    else if (name == L"bestiary")
        FillBestiary();
}

void CMenuScreens::Back()
{
    // The newest name is the screen being left. From main-menu, options this leaves main-menu;
    // Show records it a second time and the last pop_back removes that copy, so one main-menu
    // remains.
    if (!mHistory.empty())
        mHistory.pop_back();
    if (!mHistory.empty())
    {
        const std::wstring previous = mHistory.back();
        Show(previous);
        // Show has called LoadOptionsWidgets through BuildAll, so the kept option values can only
        // be put back after it.
        RestoreOptionsWidgets();
        mHistory.pop_back();
        return;
    }
    CLogic* logic = CLogic::GetSingleton();
    if (logic->GetState() == L"main-menu")
    {
        Show(L"main-menu");
    }
    else if (logic->GetState() == L"editor")
    {
        // The editor has no game to go back to: the menus close and the
        // editor stays as it was.
        HideAll();
    }
    else
    {
        Show(L"");
        CGame::GetSingleton()->mPaused = false;
    }
}

void CMenuScreens::HideAll()
{
    BuildAll();
    // The key-binding screens too: one left up over a game that ended would
    // stay drawn over whatever took the canvas, taking its clicks and keys.
    ShowOnly(L"");
    HideCursor();
}

void CMenuScreens::CloseAll()
{
    HideAll();
    mHistory.clear();
}

void CMenuScreens::BuildSaveScreen()
{
    if (!mSaveScreen)
        mSaveScreen = std::make_unique<SaveScreen>(this);
}

void CMenuScreens::BuildLoading()
{
    // In front of the HUDs, which come up under it as it slides away.
    if (!mLoading)
        mLoading = Menu::MenuWindow("loading-screen", kLoadingBackground, mPictures,
                                    static_cast<int>(CRoot::kCoverZ));
}

void CMenuScreens::LoadingSlide::FrameStarted(float)
{
    // Pictures come first, so a loading window just shown has its own before it starts to move.
    mScreens.DressVisible();
    if (mScreens.mLoading && mScreens.mLoading->mVisible)
        mScreens.UpdateLoadingScreen(true);
}

void CMenuScreens::DressVisible()
{
    // Each screen's pictures wait under its window's name.
    for (const SMenuWindow& entry : MenuWindows())
        if (entry.window && entry.window->mVisible)
            mPictures.Dress(entry.window->mName);
}

void CMenuScreens::AttachLoadScreen(CGameScreens& screens)
{
    // Both functions hold this object, and this one also holds the screens by reference, so
    // neither may be called once those are destroyed.
    screens.mLoadScreen.show = [this, &screens]
    {
        if (!mGameLoadScreen)
            mGameLoadScreen = std::make_unique<SaveScreen>(&screens);
        MenuSetShown(mGameLoadScreen->window.Get(), true);
        // False asks for the load view, as Show does for "load-screen".
        mGameLoadScreen->Show(false);
    };
    screens.mLoadScreen.hide = [this]
    {
        if (mGameLoadScreen)
            MenuSetShown(mGameLoadScreen->window.Get(), false);
    };
}

bool CMenuScreens::UpdateLoadingScreen(bool slide)
{
    CWindow* window = mLoading.Get();
    if (!window)
        return false;
    if (!slide)
        window->SetVisible(false, true);
    if (!window->mVisible)
        return false;
    const float width = static_cast<float>(CGameOptions::GetSingleton()->GetWidth());
    // The added 1 lets the slide end: shrinking the distance by a twentieth alone would only creep
    // towards the edge. At width 800 the window goes from 0 to 41, then to about 80. The step is
    // per call, not per second.
    const float x = width - (width - window->mAbsPos.x) * kSlideKeep + 1.0f;
    window->mAbsPos = sf::Vector2f(x, 0.0f);
    if (x >= width)
    {
        // Ready to be shown fully in view next time.
        window->mAbsPos = sf::Vector2f(0.0f, 0.0f);
        window->SetVisible(false, true);
    }
    return window->mVisible;
}
} // namespace GUI
