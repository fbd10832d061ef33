#ifndef CLAIRGUARDIANSCHEME_H
#define CLAIRGUARDIANSCHEME_H

#include "Logic/AI/CAIScheme.h"

// "lair-guardian": strolls within 3 tiles of the lair that spawned the actor,
// a new point when the last is reached or after 2 s; without a lair, nothing.
class CLairGuardianScheme : public CAIScheme
{
public:
    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CLairGuardianScheme"; }
};

#endif
