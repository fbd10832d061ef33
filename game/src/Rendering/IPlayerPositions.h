#ifndef IPLAYERPOSITIONS_H
#define IPLAYERPOSITIONS_H

#include <SFML/System/Vector2.hpp>

#include <vector>

// The players as the camera sees them in its mode 3: the player manager
// registers itself with CCamera::SetPlayerPositions; it unregisters itself
// when destroyed.
class IPlayerPositions
{
public:
    virtual ~IPlayerPositions();
    // Every player's position in tiles, in player order.
    virtual std::vector<sf::Vector2f> GetPlayerPositions() const = 0;
};

#endif
