#ifndef CWANDERERSCHEME_H
#define CWANDERERSCHEME_H

#include "Logic/AI/CAIScheme.h"

// "wanderer": walks to random points of the map, a new one when the last is
// reached or after 2 s on the way. A flock's block gets no order.
class CWandererScheme : public CAIScheme
{
public:
    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CWandererScheme"; }
};

#endif
