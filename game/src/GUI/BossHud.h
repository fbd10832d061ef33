#ifndef BOSSHUD_H
#define BOSSHUD_H

#include "GUI/WidgetRef.h"
#include "Utils/Memory/CSafePtrable.h"

class CPhysical;

namespace GUI
{
class CProgressBar;
class CTextArea;
class CWindow;

// The boss's name and health across the bottom of the screen while a boss
// fight runs.
class BossHud
{
public:
    // The window "Boss_hud" with the picture "Boss_bg", the bar "Boss_bar"
    // filling from the left and the centred name "Boss_name".
    void Build();
    // The bar's picture, loaded when the bar is first shown.
    void SetPictures();
    // 10 pixels from the sides, 35 pixels above the bottom, 25 pixels high;
    // anchored to those edges, so it follows a resized window.
    void Place();
    // How far above the window's bottom edge the bar reaches while shown;
    // 0 while hidden.
    float Reach() const;
    // Follows the boss manager's active boss: shown and placed when a fight
    // begins, hidden when it ends; the name and the health bar every step.
    void Update();

    WidgetRef<CProgressBar> mBar;
    WidgetRef<CWindow> mWindow;
    WidgetRef<CTextArea> mNameText;
    // The active boss seen at the last update. Held safely: the boss's
    // physical may be freed and the next one created at the same address.
    CSafePtrNode<CPhysical> mLastBoss;
    // Whether the last update saw a boss at all (a freed boss reads null).
    bool mHadBoss = false;
};
} // namespace GUI

#endif
