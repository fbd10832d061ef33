#ifndef CLAIRGUARDIANSCHEME_H
#define CLAIRGUARDIANSCHEME_H

#include "Logic/AI/CAIScheme.h"

#include <SFML/System/Vector2.hpp>

// "lair-guardian": strolls within 3 tiles of the lair that spawned the actor,
// a new point when the last is reached or after 2 s; without a lair, nothing.
class CLairGuardianScheme : public CAIScheme
{
public:
    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CLairGuardianScheme"; }

    // Walks the block's actor to a random point within 3 tiles of the centre
    // on each axis, unless it is on its way to the last one for up to 2 s.
    static void StrollAbout(CAIOrders* orders, const sf::Vector2f& centre);
};

#endif
