/*
 * Renews the turn towards the target's present position on each update; without a target the
 * orders stay untouched.
 */
#include "Logic/AI/CTurningScheme.h"

#include "Logic/AI/CAIOrders.h"
#include "Logic/CActor.h"

void CTurningScheme::Update(CAIOrders* orders, float /*secondsElapsed*/)
{
    HV_ASSERT_ORDERS(orders);
    if (const CActor* target = orders->mTarget.Get())
        orders->TurnTo(target->mPosition);
}
