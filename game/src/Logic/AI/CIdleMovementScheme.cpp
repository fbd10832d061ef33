#include "Logic/AI/CIdleMovementScheme.h"

#include "Logic/AI/CAIOrders.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/CActor.h"

void CIdleMovementScheme::Update(CAIOrders* orders, float secondsElapsed)
{
    HV_ASSERT_ORDERS(orders);
    const CActor* actor = orders->GetActor();
    CAIScheme* scheme = actor && actor->mSpawner ? mGuard : mRoam;
    if (scheme)
        scheme->Update(orders, secondsElapsed);
}

void CIdleMovementScheme::Link(CAISchemeManager* manager)
{
    mGuard = manager->GetScheme(L"lair-guardian");
    mRoam = manager->GetScheme(L"wanderer");
}
