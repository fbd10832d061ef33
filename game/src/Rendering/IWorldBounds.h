#ifndef IWORLDBOUNDS_H
#define IWORLDBOUNDS_H

#include <SFML/Graphics/Rect.hpp>

// The rectangle of the world the camera keeps its view inside: the bounds of
// the root of the map's quadtree. Whoever owns the map registers itself with
// CCamera::SetWorldBounds; it unregisters itself when destroyed.
class IWorldBounds
{
public:
    virtual ~IWorldBounds();
    // The bounds in tiles (left, top, width, height); false while there is no
    // map (the camera then leaves the view where it is).
    virtual bool GetWorldBounds(sf::FloatRect& tiles) const = 0;
};

#endif
