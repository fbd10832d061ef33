#ifndef CBOIDCHASERSCHEME_H
#define CBOIDCHASERSCHEME_H

#include "Logic/AI/CAIScheme.h"
#include "Logic/AI/CBoidFlock.h"

#include <SFML/System/Vector2.hpp>

#include <memory>
#include <vector>

class CActor;
class CPhysical;

// "boid-chaser": monsters that hunt as one flock. Each member decides like a
// melee chaser, then its goal point is bent by alignment, cohesion and
// separation over the flock-mates it sees (and, while chasing, by a seek
// term and obstacle avoidance). The flock runs the melee chaser on its own
// block too, which gives it a shared target.
class CBoidChaserScheme : public CAIScheme
{
public:
    CBoidChaserScheme();

    // Joins the AI to the flock.
    void Attach(CSafePtrNode<CActorAI> ai) override;
    // Takes the AI out of the flock: a monster given another scheme no
    // longer pulls the flock's centre or counts as a neighbour.
    void Detach(CSafePtrNode<CActorAI> ai) override;
    // The flock step: age, members, centre, spread and the flock's chase.
    void FrameUpdate(float secondsElapsed) override;
    // The member step.
    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CBoidChaserScheme"; }
    void Link(CAISchemeManager* manager) override;

    // The heading of a velocity in radians; 3π/2 for the zero vector.
    static float Heading(const sf::Vector2f& velocity);
    // The flock-mates the member sees: alive, within twice its radius aspect
    // and whose relative velocity heads within 3π/4 of its own.
    void FindNeighbours(const CActorAI* member, std::vector<CActor*>& out) const;

    CBoidFlock* GetFlock() const { return mFlock.get(); }

    CAIScheme* mChase = nullptr;
    CAIScheme* mIdle = nullptr;
    bool mDebugLines = false;

private:
    void FlockStep(CBoidFlock& flock, float secondsElapsed);
    // The flocking forces, each added to the goal v.
    static void Align(const CActor* actor, const std::vector<CActor*>& neighbours, sf::Vector2f& v);
    static void Cohere(const CActor* actor, const std::vector<CActor*>& neighbours, sf::Vector2f& v);
    static void Separate(const CActor* actor, const std::vector<CActor*>& neighbours, sf::Vector2f& v);
    void AvoidObstacles(const CActor* actor, sf::Vector2f& v);
    void DebugLine(const CAIOrders& orders, const char* kind, float secondsElapsed) const;

    std::unique_ptr<CBoidFlock> mFlock;
    // The flocks of the scheme; it makes exactly one.
    std::vector<CBoidFlock*> mFlocks;
    std::vector<CPhysical*> mScratch;
    std::vector<CActor*> mNeighbours;
};

#endif
