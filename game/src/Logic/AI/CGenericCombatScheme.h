#ifndef CGENERICCOMBATSCHEME_H
#define CGENERICCOMBATSCHEME_H

#include "Logic/AI/CAIScheme.h"

// "generic-combat": picks the nearest player as the target and gives no
// order; the lower player number wins a tie.
class CGenericCombatScheme : public CAIScheme
{
public:
    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CGenericCombatScheme"; }
};

#endif
