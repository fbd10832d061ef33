#ifndef CBOIDFLOCK_H
#define CBOIDFLOCK_H

#include "Logic/AI/CAIOrders.h"

#include <vector>

// A flock of the boid chaser: its own order block (no owner, its flock
// pointer at the flock itself), which gives the flock a shared target, and
// its members. An entry becomes null when its AI is destroyed.
struct CBoidFlock
{
    CBoidFlock() { mOrders.mFlock = this; }
    CBoidFlock(const CBoidFlock&) = delete;
    CBoidFlock& operator=(const CBoidFlock&) = delete;

    CAIOrders mOrders;
    std::vector<CSafePtrNode<CActorAI>> mMembers;
    // Mean position of the members' actors, in tiles.
    sf::Vector2f mCentre;
    // Sum of the members' distances from the centre over twice their count.
    float mSpread = 0.0f;
    // Seconds since creation.
    float mAge = 0.0f;
};

#endif
