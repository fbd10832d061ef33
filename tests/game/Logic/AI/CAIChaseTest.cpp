#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/AI/CQuickChaserScheme.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMapManager.h"
#include "Utils/MathsFunc.h"
#include "game/Logic/AI/AITestSupport.h"
#include "resourcemanager/CResourceManager.h"

#include <gtest/gtest.h>

// The chase map: a wall from the top edge down to y = 9 between the
// player's entry (3.5, 3.5) and a melee-chasing walker (11.5, 3.5). Stepped
// as the running game steps it (the AI registry, the path fields, then the
// world), the walker goes down round the end of the wall and up to the
// player.
TEST(CAIChaseTest, AWalkerWalksRoundTheWallToThePlayer)
{
    AITest::Start();
    FixtureData::Install("ai/chase.xml");
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    ASSERT_TRUE(maps->LoadMap("tests/data/ai/chase.xml", true, ""));
    CPhysicalTemplate* hero =
        System::Resource::CResourceManager::GetSingleton()->GetTemplate("data/player/player0.xml");
    ASSERT_NE(hero, nullptr);
    auto* player = dynamic_cast<CPlayer*>(hero->CreatePhysical(L"player0"));
    ASSERT_NE(player, nullptr);
    CPlayerManager::GetSingleton()->RegisterPlayer(player, 0);
    ASSERT_NE(CPlayerManager::GetSingleton()->MovePlayersToRegion("entry"), nullptr);

    CEnemy* walker = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* enemy = dynamic_cast<CEnemy*>(physical))
            walker = enemy;
    ASSERT_NE(walker, nullptr);
    ASSERT_EQ(walker->GetAI()->mScheme, CAISchemeManager::GetSingleton()->GetScheme(L"melee-chaser"));
    auto* quick =
        dynamic_cast<CQuickChaserScheme*>(CAISchemeManager::GetSingleton()->GetScheme(L"quickchaser"));
    ASSERT_NE(quick, nullptr);

    constexpr float dt = 0.025f;
    const float touching = walker->mRadius + player->mRadius + 0.1f;
    bool roundTheWall = false;
    bool reached = false;
    // At most two minutes of game time.
    for (int step = 0; step < 4800 && !reached; ++step)
    {
        CAISchemeManager::GetSingleton()->FrameStarted(dt);
        for (const auto& field : quick->mFields)
            field->FrameStarted(dt);
        CLogic::GetSingleton()->StepPhysics(dt);
        ASSERT_FALSE(walker->mDead);
        roundTheWall = roundTheWall || walker->mPosition.y > 9.0f;
        reached = VectorLength(walker->mPosition - player->mPosition) < touching;
    }
    EXPECT_TRUE(reached) << "walker at " << walker->mPosition.x << ", " << walker->mPosition.y;
    EXPECT_TRUE(roundTheWall);
    // It never went through the wall: the way round is the only way.
    EXPECT_LT(player->mPosition.x, 7.0f);
    CPhysicalManager::GetSingleton()->KillAll(true);
}
