/*
 * Declares a scheme without fields of its own: target and resulting order both live in the orders
 * block.
 */
#ifndef CTURNINGSCHEME_H
#define CTURNINGSCHEME_H

#include "Logic/AI/CAIScheme.h"

// "turning-only": faces the target.
class CTurningScheme : public CAIScheme
{
public:
    void Update(CAIOrders* orders, float secondsElapsed) override;
    std::string GetName() const override { return "CTurningScheme"; }
};

#endif
