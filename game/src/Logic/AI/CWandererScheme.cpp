/*
 * Sends an actor to random points of the current map, one move order at a time. A move no older
 * than 2 s is left alone; any other state of the orders gets a new point.
 */
#include "Logic/AI/CWandererScheme.h"

#include "Logic/AI/CAIOrders.h"
#include "Logic/CActor.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Utils/Random.h"

namespace
{
// Seconds a wanderer tries to reach its point before it picks another.
constexpr float kWanderGiveUpTime = 2.0f;
} // namespace

void CWandererScheme::Update(CAIOrders* orders, float /*secondsElapsed*/)
{
    HV_ASSERT_ORDERS(orders);
    const CActor* actor = orders->GetActor();
    if (!actor)
        return;
    if (orders->mKind == CAIOrders::okMove && orders->mMoveTime <= kWanderGiveUpTime)
        return;
    const Map::CMapManager* maps = Map::CMapManager::GetSingletonIfExists();
    const Map::CMap* map = maps ? maps->GetCurrentMap() : nullptr;
    if (!map)
        return;
    // Keeps the point a radius inside the map: radius 0.5 on a width of 40 draws x from 0.5 to
    // 39.5.
    const float r = actor->mRadius;
    const float x = RandomFloatRange(r, static_cast<float>(map->GetWidth()) - r);
    const float y = RandomFloatRange(r, static_cast<float>(map->GetHeight()) - r);
    orders->MoveTo(0.0f, x, y);
}
