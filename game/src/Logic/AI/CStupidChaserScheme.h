#ifndef CSTUPIDCHASERSCHEME_H
#define CSTUPIDCHASERSCHEME_H

#include "Logic/AI/CAIScheme.h"

// "stupidchaser": walks straight at the target until the two circles touch.
class CStupidChaserScheme : public CAIScheme
{
public:
    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CStupidChaserScheme"; }
};

#endif
