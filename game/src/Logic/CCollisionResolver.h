#ifndef CCOLLISIONRESOLVER_H
#define CCOLLISIONRESOLVER_H

#include "Map/CPhysicalQuadTree.h"

#include <SFML/System/Vector2.hpp>

#include <functional>

class CPhysical;

// The collision sweep of one frame step: overlapping pairs found through the
// quadtree, a contact rule per pair of categories (a bullet hits, a detector
// triggers, a player picks up an item or enters a region, doors and
// obstacles block or let through), blocking pairs pushed apart, moving
// physicals kept inside the map.
//
// Physicals whose dead flag is set take no part: an item two players touch
// is used once, a bullet that hit does not explode again at the map's edge.
// The reactions run effects inside the sweep; the registry defers deletions
// and the map manager defers map loads while it runs, so the sweep walks the
// tree by index and only ever finds physicals that still exist.
class CCollisionResolver
{
public:
    // Indexed tests only the pairs whose shapes' extents could meet, found
    // through an index of where everything is; EveryEntry tests every pair
    // of a node and its ancestors. Both test the pairs that touch in the
    // same order, so they end in the same world.
    enum class SweepMode
    {
        Indexed,
        EveryEntry,
    };
    static void ResolveCollisions(CPhysicalQuadTree& tree, SweepMode mode = SweepMode::Indexed);
    // Told of every pair that touches, in order, just before its contact
    // rule runs; an empty function stops it.
    using ContactObserver = std::function<void(CPhysical& first, CPhysical& second)>;
    static void SetContactObserver(ContactObserver observer);
    // Tests and resolves one pair.
    static void CollidePair(CPhysical* p, CPhysical* q);
    // The contact rule of an ordered pair (first's category not above the
    // second's): true when the pair is to be pushed apart.
    static bool ApplyContactRules(CPhysical* first, CPhysical* second);
    // Separates a blocking pair; `push` is what separates the second from
    // the first.
    static void PushApart(CPhysical* first, const sf::Vector2f& push, CPhysical* second);
    // Explodes a bullet whose centre left the bounds, clamps the rest
    // (players also to the view while the camera follows the players);
    // detectors go where they like.
    static void KeepInMap(CPhysical* physical, const CPhysicalQuadTree::Box& bounds);
};

#endif
