#ifndef CIDLEMOVEMENTSCHEME_H
#define CIDLEMOVEMENTSCHEME_H

#include "Logic/AI/CAIScheme.h"

// "idle-movement": guards the actor's lair when it has one; strolls about its
// place when it keeps to one (its sight is limited); else wanders.
class CIdleMovementScheme : public CAIScheme
{
public:
    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CIdleMovementScheme"; }
    void Link(CAISchemeManager* manager) override;

    CAIScheme* mGuard = nullptr;
    CAIScheme* mRoam = nullptr;
};

#endif
