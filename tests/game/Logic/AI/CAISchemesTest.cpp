#include "Logic/AI/CAISchemeManager.h"

#include "Logic/AI/CAIScheme.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CLair.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/EAspect.h"
#include "Utils/MathsFunc.h"
#include "Utils/Random.h"
#include "game/Logic/AI/AITestSupport.h"
#include "support/RecordedDiagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class CAISchemesTest : public testing::Test
{
protected:
    CAISchemesTest()
    {
        AITest::Start();
        AITest::LoadOpen(20, 20);
        EngineSeedRand(99);
    }
    ~CAISchemesTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    static CAIScheme* Scheme(const wchar_t* name)
    {
        return CAISchemeManager::GetSingleton()->GetScheme(name);
    }

    // A monster of radius 0.3 at (5, 5) under the scheme.
    static CEnemy* Monster(const wchar_t* scheme)
    {
        CEnemy* monster = CPhysicalManager::GetSingleton()->Create<CEnemy>(L"");
        monster->SetRadius(0.3f);
        monster->SetPosition({5.0f, 5.0f}, true);
        monster->mStats.mCurrent.Set(aSpeed, 2.0f);
        monster->mStats.mCurrent.Set(aTurnSpeed, 90.0f);
        CActorAI::SetScheme(monster->GetAI(), Scheme(scheme), 1.0f);
        return monster;
    }

    // The name of the running sub-scheme; "none" for none.
    static std::string SubScheme(const CEnemy* monster)
    {
        const CAIScheme* scheme = monster->GetAI()->mOrders.mSubScheme;
        return scheme ? scheme->GetName() : "none";
    }

    // Steps of 0.25 s (exact in binary, so times add up exactly) until the
    // sub-scheme changes; the steps it took.
    static int StepsUntilSubSchemeChanges(CEnemy* monster, int limit)
    {
        const std::string before = SubScheme(monster);
        for (int step = 1; step <= limit; ++step)
        {
            monster->GetAI()->Update(0.25f);
            if (SubScheme(monster) != before)
                return step;
        }
        return -1;
    }
};
} // namespace

// The registry knows exactly the ten names, each its own class.
TEST_F(CAISchemesTest, TheRegistryHoldsTheTenSchemesByName)
{
    RecordedDiagnostics diagnostics;
    CAISchemeManager* manager = CAISchemeManager::GetSingleton();
    EXPECT_NE(diagnostics.Text().find("CAISchemeManager::CAISchemeManager()\n"), std::string::npos);
    const struct
    {
        const wchar_t* name;
        const char* className;
    } schemes[] = {
        {L"wanderer", "CWandererScheme"},          {L"stupidchaser", "CStupidChaserScheme"},
        {L"quickchaser", "CQuickChaserScheme"},    {L"lair-guardian", "CLairGuardianScheme"},
        {L"ranged-caster", "CRangedCasterScheme"}, {L"melee-chaser", "CMeleeChaserScheme"},
        {L"boid-chaser", "CBoidChaserScheme"},     {L"generic-combat", "CGenericCombatScheme"},
        {L"idle-movement", "CIdleMovementScheme"}, {L"turning-only", "CTurningScheme"},
    };
    EXPECT_EQ(manager->GetSchemes().size(), 10u);
    for (const auto& s : schemes)
    {
        const CAIScheme* scheme = manager->GetScheme(s.name);
        ASSERT_NE(scheme, nullptr) << s.className;
        EXPECT_EQ(scheme->GetName(), s.className);
    }
    for (const wchar_t* unknown : {L"none", L"chaser", L"", L"Wanderer"})
        EXPECT_EQ(manager->GetScheme(unknown), nullptr);
    // Its frame hook runs also while the world is frozen.
    EXPECT_TRUE(manager->RunsInState(2));
    EXPECT_FALSE(manager->RunsInState(0));
    EXPECT_FALSE(manager->RunsInState(1));
    EXPECT_FALSE(manager->RunsInState(3));
}

// The nearest player is the target, the lower number at equal distance;
// without players there is none.
TEST_F(CAISchemesTest, GenericCombatPicksTheNearestPlayerAndPlayerZeroOnATie)
{
    CEnemy* monster = Monster(L"generic-combat");
    CAIOrders& orders = monster->GetAI()->mOrders;
    orders.mTarget = monster;
    monster->GetAI()->Update(0.025f);
    EXPECT_EQ(orders.mTarget.Get(), nullptr);
    CPlayer* first = AITest::AddPlayer(0, {5.0f, 8.0f});
    CPlayer* second = AITest::AddPlayer(1, {8.0f, 5.0f});
    monster->GetAI()->Update(0.025f);
    EXPECT_EQ(orders.mTarget.Get(), first);
    second->SetPosition({7.9f, 5.0f}, true);
    monster->GetAI()->Update(0.025f);
    EXPECT_EQ(orders.mTarget.Get(), second);
    EXPECT_EQ(orders.mKind, CAIOrders::okNone) << "generic-combat gives no order";
}

// A monster with a sight sees only the players within it: a farther one is
// no target, however near it is of the two.
TEST_F(CAISchemesTest, GenericCombatSeesOnlyThePlayersWithinTheMonstersSight)
{
    CEnemy* monster = Monster(L"generic-combat");
    CActorAI* ai = monster->GetAI();
    EXPECT_FALSE(ai->KeepsToItsPlace());
    ai->mSightRadius = 4.0f;
    EXPECT_TRUE(ai->KeepsToItsPlace());
    CPlayer* first = AITest::AddPlayer(0, {5.0f, 9.5f});
    CPlayer* second = AITest::AddPlayer(1, {5.0f, 15.0f});
    ai->Update(0.025f);
    EXPECT_EQ(ai->mOrders.mTarget.Get(), nullptr);
    first->SetPosition({5.0f, 9.0f}, true);
    ai->Update(0.025f);
    EXPECT_EQ(ai->mOrders.mTarget.Get(), first);
    first->SetPosition({5.0f, 12.0f}, true);
    second->SetPosition({8.0f, 5.0f}, true);
    ai->Update(0.025f);
    EXPECT_EQ(ai->mOrders.mTarget.Get(), second);
}

// A monster that keeps to its place strolls about where its mind first ran,
// as a lair's guard about its lair, wherever it was taken meanwhile; one
// that sees everywhere wanders the map.
TEST_F(CAISchemesTest, AMonsterThatKeepsToItsPlaceStrollsAboutIt)
{
    CEnemy* wanderer = Monster(L"idle-movement");
    CEnemy* keeper = Monster(L"idle-movement");
    keeper->GetAI()->mSightRadius = 5.0f;
    keeper->SetPosition({14.0f, 6.0f}, true);
    keeper->GetAI()->Update(0.25f);
    EXPECT_EQ(keeper->GetAI()->mHome, sf::Vector2f(14.0f, 6.0f));
    keeper->SetPosition({3.0f, 16.0f}, true);
    bool wandered = false;
    for (int i = 0; i < 20; ++i)
    {
        for (CEnemy* monster : {wanderer, keeper})
        {
            monster->GetAI()->mOrders.mKind = CAIOrders::okNone;
            monster->GetAI()->Update(0.25f);
            ASSERT_EQ(monster->GetAI()->mOrders.mKind, CAIOrders::okMove);
        }
        const sf::Vector2f point = keeper->GetAI()->mOrders.mTargetPoint;
        EXPECT_LE(std::abs(point.x - 14.0f), 3.0f);
        EXPECT_LE(std::abs(point.y - 6.0f), 3.0f);
        const sf::Vector2f far = wanderer->GetAI()->mOrders.mTargetPoint;
        wandered = wandered || std::abs(far.x - 5.0f) > 3.0f || std::abs(far.y - 5.0f) > 3.0f;
    }
    EXPECT_TRUE(wandered);
    // A monster a lair made guards the lair, its sight or not.
    CLair* lair = CPhysicalManager::GetSingleton()->Create<CLair>(L"lair");
    lair->SetPosition({12.0f, 12.0f}, true);
    keeper->mSpawner = lair;
    keeper->GetAI()->mOrders.mKind = CAIOrders::okNone;
    keeper->GetAI()->Update(0.25f);
    EXPECT_LE(std::abs(keeper->GetAI()->mOrders.mTargetPoint.x - 12.0f), 3.0f);
    EXPECT_LE(std::abs(keeper->GetAI()->mOrders.mTargetPoint.y - 12.0f), 3.0f);
    keeper->mSpawner = nullptr;
}

// A melee chaser that loses its target stops, moves idly for a second and
// only then looks again.
TEST_F(CAISchemesTest, AMeleeChaserIdlesOneSecondAfterLosingItsTarget)
{
    CEnemy* monster = Monster(L"melee-chaser");
    CPlayer* player = AITest::AddPlayer(0, {5.0f, 15.0f});
    monster->GetAI()->Update(0.25f);
    EXPECT_EQ(SubScheme(monster), "CQuickChaserScheme");

    CPlayerManager::GetSingleton()->UnregisterPlayer(0);
    CAIOrders& orders = monster->GetAI()->mOrders;
    monster->GetAI()->Update(0.25f);
    EXPECT_EQ(SubScheme(monster), "CIdleMovementScheme");
    EXPECT_EQ(orders.mTarget.Get(), nullptr);
    // The switch stopped it where it stands.
    EXPECT_EQ(orders.mKind, CAIOrders::okNone);
    EXPECT_EQ(monster->mVelocity, sf::Vector2f(0.0f, 0.0f));

    // The player is back at once, but 1 s of idling comes first: four
    // steps of 0.25 s, wandering (no lair) to a point of the map, then the
    // chase.
    player->mDead = false;
    CPlayerManager::GetSingleton()->RegisterPlayer(player, 0);
    monster->GetAI()->Update(0.25f);
    EXPECT_EQ(SubScheme(monster), "CIdleMovementScheme");
    EXPECT_EQ(orders.mKind, CAIOrders::okMove);
    EXPECT_EQ(StepsUntilSubSchemeChanges(monster, 20), 4);
    EXPECT_EQ(SubScheme(monster), "CQuickChaserScheme");
}

// A ranged caster approaches from afar, faces a near target for 7 s,
// pauses for 1 s and faces it again; beyond 7 tiles it has no target.
TEST_F(CAISchemesTest, ARangedCasterFacesSevenSecondsThenPausesOne)
{
    CEnemy* monster = Monster(L"ranged-caster");
    CPlayer* player = AITest::AddPlayer(0, {5.0f, 13.0f});
    monster->GetAI()->Update(0.25f);
    EXPECT_EQ(SubScheme(monster), "CIdleMovementScheme") << "8 tiles is too far";

    player->SetPosition({5.0f, 10.0f}, true);
    StepsUntilSubSchemeChanges(monster, 10);
    EXPECT_EQ(SubScheme(monster), "CQuickChaserScheme");

    player->SetPosition({5.0f, 7.0f}, true);
    monster->GetAI()->Update(0.25f);
    ASSERT_EQ(SubScheme(monster), "CTurningScheme");
    // Faces for 7 s (28 steps), the 29th starts the pause.
    EXPECT_EQ(StepsUntilSubSchemeChanges(monster, 40), 29);
    EXPECT_EQ(SubScheme(monster), "CIdleMovementScheme");
    // Pauses 1 s (4 steps), the 5th faces again.
    EXPECT_EQ(StepsUntilSubSchemeChanges(monster, 20), 5);
    EXPECT_EQ(SubScheme(monster), "CTurningScheme");
    // While facing, the monster turns towards the player (down: 180).
    for (int i = 0; i < 12; ++i)
        monster->GetAI()->Update(0.25f);
    EXPECT_EQ(monster->mRotation, 180);
}

// A wanderer keeps its point while it walks, and picks another after 2 s
// on the way.
TEST_F(CAISchemesTest, AWandererPicksANewPointAfterTwoSeconds)
{
    CEnemy* monster = Monster(L"wanderer");
    CAIOrders& orders = monster->GetAI()->mOrders;
    monster->GetAI()->Update(0.25f);
    ASSERT_EQ(orders.mKind, CAIOrders::okMove);
    const sf::Vector2f first = orders.mTargetPoint;
    EXPECT_GE(first.x, 0.3f);
    EXPECT_LE(first.x, 19.7f);
    EXPECT_GE(first.y, 0.3f);
    EXPECT_LE(first.y, 19.7f);
    // The monster is kept in place: it never arrives.
    for (int step = 2; step <= 9; ++step)
    {
        monster->GetAI()->Update(0.25f);
        ASSERT_EQ(orders.mTargetPoint, first) << step;
    }
    monster->GetAI()->Update(0.25f);
    EXPECT_NE(orders.mTargetPoint, first);
    EXPECT_FLOAT_EQ(orders.mMoveTime, 0.25f);
}

// Without a lair the guardian does nothing and idle movement wanders; with
// one both stroll within 3 tiles of it.
TEST_F(CAISchemesTest, LairGuardiansNeedALair)
{
    CEnemy* guardian = Monster(L"lair-guardian");
    guardian->GetAI()->Update(0.25f);
    EXPECT_EQ(guardian->GetAI()->mOrders.mKind, CAIOrders::okNone);

    CEnemy* idler = Monster(L"idle-movement");
    idler->GetAI()->Update(0.25f);
    EXPECT_EQ(idler->GetAI()->mOrders.mKind, CAIOrders::okMove);

    CLair* lair = CPhysicalManager::GetSingleton()->Create<CLair>(L"lair");
    lair->SetPosition({12.0f, 12.0f}, true);
    for (CEnemy* monster : {guardian, idler})
    {
        monster->mSpawner = lair;
        for (int i = 0; i < 20; ++i)
        {
            monster->GetAI()->mOrders.mKind = CAIOrders::okNone;
            monster->GetAI()->Update(0.25f);
            const sf::Vector2f point = monster->GetAI()->mOrders.mTargetPoint;
            ASSERT_EQ(monster->GetAI()->mOrders.mKind, CAIOrders::okMove);
            EXPECT_LE(std::abs(point.x - 12.0f), 3.0f);
            EXPECT_LE(std::abs(point.y - 12.0f), 3.0f);
        }
        monster->mSpawner = nullptr;
    }
}

// Switching the sub-scheme stops the block where it stands; keeping it only
// restarts its time.
TEST_F(CAISchemesTest, SwitchingSubSchemesStopsTheActor)
{
    CEnemy* monster = Monster(L"turning-only");
    CAIOrders& orders = monster->GetAI()->mOrders;
    orders.MoveTo(0.0f, 9.0f, 9.0f);
    orders.mSubSchemeTime = 3.0f;
    orders.SwitchSubScheme(Scheme(L"wanderer"));
    EXPECT_EQ(orders.mKind, CAIOrders::okMove);
    EXPECT_EQ(orders.mTargetPoint, monster->mPosition);
    EXPECT_FLOAT_EQ(orders.mReachExtra, 0.3f);
    EXPECT_EQ(orders.mSubScheme, Scheme(L"wanderer"));
    EXPECT_FLOAT_EQ(orders.mSubSchemeTime, 0.0f);

    orders.mKind = CAIOrders::okTurn;
    orders.mSubSchemeTime = 3.0f;
    orders.SwitchSubScheme(Scheme(L"wanderer"));
    EXPECT_EQ(orders.mKind, CAIOrders::okTurn);
    EXPECT_FLOAT_EQ(orders.mSubSchemeTime, 0.0f);
}

// A stupid chaser stops where the two circles touch; turning-only turns.
TEST_F(CAISchemesTest, SimpleSchemesFollowTheTarget)
{
    CPlayer* player = AITest::AddPlayer(0, {5.0f, 9.0f}, 0.4f);
    CEnemy* chaser = Monster(L"stupidchaser");
    chaser->GetAI()->mOrders.mTarget = player;
    chaser->GetAI()->Update(0.25f);
    EXPECT_EQ(chaser->GetAI()->mOrders.mTargetPoint, player->mPosition);
    EXPECT_FLOAT_EQ(chaser->GetAI()->mOrders.mReachExtra, 0.4f);
    // Walking at 2 tiles a second it arrives touching the player.
    for (int i = 0; i < 40 && chaser->GetAI()->mOrders.mKind == CAIOrders::okMove; ++i)
    {
        chaser->GetAI()->Update(0.25f);
        chaser->SetPosition(chaser->mPosition + chaser->mVelocity * 0.25f);
    }
    EXPECT_NEAR(VectorLength(player->mPosition - chaser->mPosition), 0.7f, 1e-4f);
}
