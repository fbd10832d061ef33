#ifndef CGAMESCREENS_H
#define CGAMESCREENS_H

#include "GUI/CCompass.h"
#include "GUI/PlayerHud.h"

#include <array>
#include <string>

namespace GUI
{
class AbilityBar;

// The in-game screens of the two players, held by the game logic.
//
// So far it holds the compass and the places of the two ability bars, and
// remembers which screen was asked for last; the HUDs, the bars themselves
// and the panels are still to come behind Show.
class CGameScreens
{
public:
    // Shows the named screen ("hud", "editor", a panel's name).
    void Show(const std::wstring& name) { mLastShown = name; }
    const std::wstring& GetLastShown() const { return mLastShown; }

    CCompass mCompass;
    // The HUDs of player 0 and player 1.
    std::array<PlayerHud, 2> mHuds;
    // The two players' ability bars; none until the screens build them.
    std::array<AbilityBar*, 2> mAbilityBars{};

private:
    std::wstring mLastShown;
};
} // namespace GUI

#endif
