#ifndef CCOMPASS_H
#define CCOMPASS_H

#include "GUI/WidgetRef.h"

#include <SFML/System/Vector2.hpp>

namespace GUI
{
class CImageBox;
class CWindow;

// An arrow in a dial at the bottom centre of the screen pointing from player
// 0 towards the exit of the current map; it slides away below the screen
// when a player, a monster or anything else alive stands where it would
// cover it. It stands above another piece of the HUD at the bottom (the boss
// bar) while that is shown.
//
// It is seen with the "hud" while it has a target (a map without an exit
// has nothing to point at) and nothing covers the bottom of the screen.
class CCompass
{
public:
    static constexpr float kSize = 80.0f;
    // Pixels between its bottom edge and the window's, or the piece of the
    // HUD it stands above.
    static constexpr float kMargin = 10.0f;
    static constexpr float kGap = 5.0f;
    // The point of the world under the dial lies this many pixels above the
    // window's bottom edge while the dial rests on its margin.
    static constexpr float kReferenceLift = 40.0f;
    // The radius, in tiles, of what the slide is measured for (a player).
    static constexpr float kPlayerRadius = 0.5f;

    virtual ~CCompass() = default;

    // The window "compass" with the dial "compass-bg" and the arrow
    // "compass-arrow".
    void Build();
    // Looks for the current map's exit; false without a map or an exit.
    bool FindTarget();
    // Places the dial by the distance of the nearest living actor from the
    // point under it and turns the arrow towards the target; nothing without
    // player 0. `floor` is how far above the window's bottom edge another
    // piece of the HUD reaches (0 for none): the dial rests above it.
    void Update(float floor = 0.0f);
    // Whether the "hud" is shown, which the compass goes with.
    void SetShown(bool shown);
    // Whether a panel over the game takes the bottom of the screen (a
    // conversation's answers): the dial makes way while it does.
    void SetCovered(bool covered);

    // How far the dial has slid down (0 fully on screen, 1 entirely below
    // it) for a squared distance in tiles between player 0 and the point
    // under the dial.
    static float SlideForSquaredDistance(float squaredDistance);
    // The same for an actor of that radius, its distance in tiles of the
    // screen: a bigger one makes the dial slide sooner, by as much as it is
    // bigger than a player.
    static float SlideForActorAt(float distance, float radius);

    WidgetRef<CWindow> mWindow;
    // Pixels.
    sf::Vector2f mPlayerPosition;
    // Pixels.
    sf::Vector2f mTarget;
    WidgetRef<CImageBox> mArrow;
    WidgetRef<CImageBox> mDial;
    bool mHasTarget = false;
    // Degrees.
    float mAngle = 0.0f;
    bool mShown = false;
    bool mCovered = false;

private:
    void ApplyVisibility();
    // How far the dial slides for the living actors near the point under
    // it, in tiles of the world; `zoom` is screen pixels per world pixel.
    static float SlideForActorsNear(const sf::Vector2f& reference, float zoom);
};
} // namespace GUI

#endif
