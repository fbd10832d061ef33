#ifndef CGAMESCREENS_H
#define CGAMESCREENS_H

#include "GUI/CCompass.h"

#include <string>

namespace GUI
{
// The in-game screens of the two players, held by the game logic.
//
// So far it holds the compass and remembers which screen was asked for last;
// the HUDs, ability bars and panels are still to come behind Show.
class CGameScreens
{
public:
    // Shows the named screen ("hud", "editor", a panel's name).
    void Show(const std::wstring& name) { mLastShown = name; }
    const std::wstring& GetLastShown() const { return mLastShown; }

    CCompass mCompass;

private:
    std::wstring mLastShown;
};
} // namespace GUI

#endif
