/*
 * Keeps a monster near a centre by ordering random short walks, one at a time.
 */
#include "Logic/AI/CLairGuardianScheme.h"

#include "CRand.h"
#include "Logic/AI/CAIOrders.h"
#include "Logic/CLair.h"
#include "Utils/Random.h"

namespace
{
constexpr float kGuardGiveUpTime = 2.0f;
// The stroll stays within this many tiles of the lair on each axis.
constexpr float kGuardLeash = 3.0f;

// Maps the random range evenly onto -3 to 3: the lowest draw gives -3, the middle 0.
float GuardOffset()
{
    return static_cast<float>(EngineRand()) / static_cast<float>(ENGINE_RAND_MAX) * 2.0f * kGuardLeash -
           kGuardLeash;
}
} // namespace

void CLairGuardianScheme::Update(CAIOrders* orders, float /*secondsElapsed*/)
{
    HV_ASSERT_ORDERS(orders);
    const CActor* actor = orders->GetActor();
    const CLair* lair = actor ? actor->mSpawner : nullptr;
    if (lair)
        StrollAbout(orders, lair->mPosition);
}

void CLairGuardianScheme::StrollAbout(CAIOrders* orders, const sf::Vector2f& centre)
{
    // An arrived actor has no move order left and gets a new point at once; one held up on its way
    // gets it after the time limit.
    if (orders->mKind == CAIOrders::okMove && orders->mMoveTime <= kGuardGiveUpTime)
        return;
    CRand::GetSingleton();
    // Drawing y before x fixes which random number goes to which axis.
    const float oy = GuardOffset();
    const float ox = GuardOffset();
    orders->MoveTo(0.0f, centre.x + ox, centre.y + oy);
}
