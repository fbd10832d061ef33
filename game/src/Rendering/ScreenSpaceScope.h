#ifndef SCREENSPACESCOPE_H
#define SCREENSPACESCOPE_H

#include <SFML/Graphics/View.hpp>

// While it lives, the game window's view shows window pixels from its
// top-left corner: the camera's zoom is 1 and the view is anchored there. The
// zoom and the view are given back exactly as they were.
class ScreenSpaceScope
{
public:
    ScreenSpaceScope();
    ~ScreenSpaceScope();
    ScreenSpaceScope(const ScreenSpaceScope&) = delete;
    ScreenSpaceScope& operator=(const ScreenSpaceScope&) = delete;

private:
    sf::View mSavedView;
    float mSavedZoom;
};

#endif
