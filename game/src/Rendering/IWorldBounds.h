#ifndef IWORLDBOUNDS_H
#define IWORLDBOUNDS_H

#include <SFML/Graphics/Rect.hpp>

// The rectangle of the world the camera keeps its view inside: the bounds of
// the root of the map's quadtree, whose owner the camera also tells when it
// moves the view. Whoever owns the map registers itself with
// CCamera::SetWorldBounds; it unregisters itself when destroyed.
class IWorldBounds
{
public:
    virtual ~IWorldBounds();
    // The bounds in tiles (left, top, width, height); false while there is no
    // map (the camera then leaves the view where it is).
    virtual bool GetWorldBounds(sf::FloatRect& tiles) const = 0;
    // The camera has just moved the view: what the world shows follows it
    // at once, not only at its owner's next step, so that a jump made by a
    // command or a load between two steps is drawn with its ground. Only
    // visibility may change here: the camera may move while the world step
    // walks the world.
    virtual void ViewMoved() {}
};

#endif
