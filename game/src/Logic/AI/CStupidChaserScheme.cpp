/*
 * Renews the move towards the target's present position on each update; without a target the
 * orders stay untouched.
 */
#include "Logic/AI/CStupidChaserScheme.h"

#include "Logic/AI/CAIOrders.h"
#include "Logic/CActor.h"

void CStupidChaserScheme::Update(CAIOrders* orders, float /*secondsElapsed*/)
{
    HV_ASSERT_ORDERS(orders);
    if (const CActor* target = orders->mTarget.Get())
        orders->MoveTo(target->mRadius, target->mPosition);
}
