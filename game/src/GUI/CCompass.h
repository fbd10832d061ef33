#ifndef CCOMPASS_H
#define CCOMPASS_H

#include <SFML/System/Vector2.hpp>

namespace GUI
{
// The in-game compass, which points from player 0 towards the exit of the
// current map.
//
// So far only its target exists: a map load makes it look for its target
// again. The arrow, its window and its update are still to come.
class CCompass
{
public:
    // Pixels.
    sf::Vector2f mTarget;
    bool mHasTarget = false;
};
} // namespace GUI

#endif
