/*
 * Chooses afresh at each step how a monster without a target passes its time, and hands the same
 * order block on to that scheme.
 */
#include "Logic/AI/CIdleMovementScheme.h"

#include "Logic/AI/CAIOrders.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/AI/CLairGuardianScheme.h"
#include "Logic/CActor.h"

void CIdleMovementScheme::Update(CAIOrders* orders, float secondsElapsed)
{
    HV_ASSERT_ORDERS(orders);
    const CActor* actor = orders->GetActor();
    const CActorAI* ai = orders->mOwner;
    // The home must be known, since it is the centre of the stroll.
    if (actor && !actor->mSpawner && ai && ai->KeepsToItsPlace() && ai->mHomeKnown)
    {
        CLairGuardianScheme::StrollAbout(orders, ai->mHome);
        return;
    }
    // A flock's block has no actor and therefore roams.
    CAIScheme* scheme = actor && actor->mSpawner ? mGuard : mRoam;
    if (scheme)
        scheme->Update(orders, secondsElapsed);
}

void CIdleMovementScheme::Link(CAISchemeManager* manager)
{
    mGuard = manager->GetScheme(L"lair-guardian");
    mRoam = manager->GetScheme(L"wanderer");
}
