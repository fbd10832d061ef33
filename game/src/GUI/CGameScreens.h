#ifndef CGAMESCREENS_H
#define CGAMESCREENS_H

#include "GUI/AbilityBar.h"
#include "GUI/BossHud.h"
#include "GUI/CCompass.h"
#include "GUI/CScreens.h"
#include "GUI/PlayerHud.h"
#include "GUI/ScreenPictures.h"
#include "GUI/WidgetRef.h"

#include <array>
#include <functional>
#include <string>

class CAbility;

namespace GUI
{
class CGUIObject;
class CWindow;

// The in-game screens of the two players, built once on the widget root when
// the game logic is made, all hidden, and afterwards shown, hidden, moved
// and refilled: the HUDs ("hud", with the compass and the boss bar), the
// ability bars and ability windows ("abilities0", "abilities1"), the controls
// help ("controls0", "controls1") and "game-over". "load-game" and "notepad"
// belong to screens of their own, which attach to this set.
class CGameScreens : public CScreens
{
public:
    static constexpr int kPlayers = 2;
    static constexpr int kPages = 4;
    // The pages of an ability window, one per tree.
    static const char* const kPageNames[kPages];
    static const char* const kTreeCodes[kPages];
    static const char* const kTabCaptions[kPages];

    // A screen another part of the game builds, shown and hidden from here.
    struct SAttachedScreen
    {
        std::function<void()> show;
        std::function<void()> hide;
    };

    CGameScreens();
    ~CGameScreens() override;

    // Shows the named screen; any name but "load-game" closes the load
    // screen and any name but "game-over" the game-over window. Unknown names
    // do nothing more.
    void Show(const std::wstring& name) override;
    // From the load screen back to the game-over window.
    void Back() override;
    void Hide(const std::wstring& name);
    void HideAll();
    // Hides the root's cursor image: always, or only when neither player
    // steers with the mouse.
    void HideCursor(bool always);
    // Puts the ability into slot 0..2 of the player's bar (null empties it);
    // then, whatever the slot, writes the bar back to the player.
    void SetSlotAbility(int player, int slot, CAbility* ability);
    // Every step while playing: HUDs, compass, boss bar and the labels of an
    // open ability window.
    void Update(float secondsElapsed);

    void BuildAbilityWindow(int player);
    // Hides the "hud", asks every page's tree to rebuild and fills the
    // labels, when the window and the player exist.
    void PrepareAbilityWindow(int player);
    // Shows the named page of the player's ability window, alone, and
    // remembers it.
    void ShowTreePage(int player, const std::wstring& page);
    void UpdateAbilityLabels(int player);
    // The close buttons: Escape to the game logic, which closes the panel.
    void OnCloseButton();
    void BuildControlsHelp(int player);
    void FillControlsHelp(int player);
    // Scrolls the player's controls help by a key as the wheel scrolls it:
    // Up and Down by a step, Page Up and Page Down by a page. Any other key
    // does nothing.
    void ScrollControlsHelp(int player, int key);
    void BuildGameOver();

    // The name Show was last called with.
    const std::wstring& GetLastShown() const { return mLastShown; }

    std::array<PlayerHud, kPlayers> mHuds;
    // The bars' records, and the bars the root's drag and drop lights up.
    std::array<AbilityBar, kPlayers> mBars;
    std::array<AbilityBar*, kPlayers> mAbilityBars{};
    CCompass mCompass;
    BossHud mBossHud;
    std::array<WidgetRef<CWindow>, kPlayers> mAbilityWindows;
    std::array<std::wstring, kPlayers> mCurrentPages;
    std::array<WidgetRef<CWindow>, kPlayers> mControlsWindows;
    WidgetRef<CWindow> mGameOverWindow;
    SAttachedScreen mLoadScreen;
    SAttachedScreen mNotepad;

private:
    void ShowAbilities(int player);
    void HideAbilities();
    // Pictures are loaded when their screen is first shown: a game that never
    // opens a screen (the editor) loads none of them.
    ScreenPictures mPictures;

    std::wstring mLastShown;
};
} // namespace GUI

#endif
