#include "Logic/AI/CGenericCombatScheme.h"

#include "Logic/AI/CAIOrders.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Utils/MathsFunc.h"

namespace
{
// The distance of an empty player slot: never chosen.
constexpr float kNoPlayer = 1000.0f;
} // namespace

void CGenericCombatScheme::Update(CAIOrders* orders, float /*secondsElapsed*/)
{
    HV_ASSERT_ORDERS(orders);
    const CPlayerManager* players = CPlayerManager::GetSingleton();
    const sf::Vector2f position = orders->GetPosition();
    // A flock's own block sees as far as anyone: its members look for
    // themselves.
    const float sight = orders->mOwner ? orders->mOwner->GetSight() : CActorAI::kUnlimitedSight;
    CPlayer* nearest = nullptr;
    float nearestDistance = kNoPlayer;
    for (int slot = 0; slot < CPlayerManager::kMaxPlayers; ++slot)
    {
        CPlayer* player = players->GetPlayer(slot);
        const float distance = player ? VectorLength(player->mPosition - position) : kNoPlayer;
        // Strictly nearer: the lower slot keeps a tie.
        if (distance < nearestDistance && distance <= sight)
        {
            nearest = player;
            nearestDistance = distance;
        }
    }
    orders->mTarget = nearest;
}
