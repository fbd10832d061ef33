#ifndef CAIORDERS_H
#define CAIORDERS_H

#include "Utils/Memory/CSafePtrable.h"

#include <SFML/System/Vector2.hpp>

class CActor;
class CActorAI;
class CAIScheme;
struct CBoidFlock;

// The order block an AI scheme reads and writes: at most one movement or
// turning order, the enemy pursued and the sub-scheme a composite scheme
// runs. A monster's controller carries its orders out; a boid flock has a
// block of its own that nobody carries out, only its target is used.
class CAIOrders
{
public:
    enum EKind
    {
        okNone = 0,
        okTurn = 1,
        okMove = 2
    };

    // Walk until the actor's radius plus `reachExtra` (which may be
    // negative) from the point; replaces any order.
    void MoveTo(float reachExtra, float x, float y);
    void MoveTo(float reachExtra, const sf::Vector2f& point) { MoveTo(reachExtra, point.x, point.y); }
    // Face the point; a running move keeps moving and only takes the angle.
    void TurnTo(const sf::Vector2f& point);
    // The actor's position, or for a flock's block the flock's centre.
    sf::Vector2f GetPosition() const;
    // A different sub-scheme stops the block where it stands; the sub-scheme
    // and its time start anew in every case.
    void SwitchSubScheme(CAIScheme* scheme);
    // The actor of the owning controller; null for a flock's block.
    CActor* GetActor() const;

    // Null in a flock's block.
    CActorAI* mOwner = nullptr;
    int mKind = okNone;
    sf::Vector2f mTargetPoint;
    float mReachExtra = 0.0f;
    int mTargetAngle = 0;
    CSafePtrNode<CActor> mTarget;
    // Seconds spent on the running move order.
    float mMoveTime = 0.0f;
    CAIScheme* mSubScheme = nullptr;
    float mSubSchemeTime = 0.0f;
    // The flock this AI joined; in a flock's own block the flock itself.
    CBoidFlock* mFlock = nullptr;
    // Set by every move order.
    bool mNewOrder = false;
};

#endif
