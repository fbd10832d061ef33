#include "Logic/AI/CActorAI.h"

#include "Logic/AI/CAIAbilityHint.h"
#include "Logic/AI/CAIScheme.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Stats/EAspect.h"
#include "Map/CMapManager.h"
#include "Utils/MathsFunc.h"
#include "Utils/Random.h"
#include "game/Logic/AI/AITestSupport.h"
#include "resourcemanager/CResourceManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using System::Resource::CResourceManager;

namespace
{
// A scheme that only counts its calls and leaves the order it is given.
class CountingScheme : public CAIScheme
{
public:
    void Update(CAIOrders* orders, float) override
    {
        HV_ASSERT_ORDERS(orders);
        ++updates;
    }
    void Attach(CSafePtrNode<CActorAI>) override { ++attached; }
    void Detach(CSafePtrNode<CActorAI>) override { ++detached; }
    std::string GetName() const override { return "CountingScheme"; }

    int updates = 0;
    int attached = 0;
    int detached = 0;
};

class CActorAITest : public testing::Test
{
protected:
    CActorAITest()
    {
        AITest::Start();
        AITest::LoadOpen(20, 20);
        EngineSeedRand(77);
    }
    ~CActorAITest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    // A monster of radius 0.5 at (5, 5) facing up, walking 2 tiles and
    // turning 90 degrees a second.
    static CEnemy* Monster()
    {
        CEnemy* monster = CPhysicalManager::GetSingleton()->Create<CEnemy>(L"");
        monster->SetRadius(0.5f);
        monster->SetPosition({5.0f, 5.0f}, true);
        monster->mStats.mCurrent.Set(aSpeed, 2.0f);
        monster->mStats.mCurrent.Set(aTurnSpeed, 90.0f);
        return monster;
    }

    // The sample shouter: two self abilities whose hints test nothing.
    static CEnemy* Shouter()
    {
        CPhysicalTemplate* kind = CResourceManager::GetSingleton()->GetTemplate("tests/data/ai/shouter.xml");
        EXPECT_NE(kind, nullptr);
        auto* monster = dynamic_cast<CEnemy*>(kind->CreatePhysical(L""));
        EXPECT_NE(monster, nullptr);
        monster->SetPosition({5.0f, 5.0f}, true);
        return monster;
    }

    static int CoolingDown(const CEnemy* monster)
    {
        int count = 0;
        for (const auto& entry : monster->mAbilityPerformer.mEntries)
            count += entry.cooldownLeft > 0.0f ? 1 : 0;
        return count;
    }
};
} // namespace

// Move orders: arrival within one step ends the order with the actor at
// exactly the reach distance; a point inside the reach ends it at once
// without moving; a reach extra of minus the radius walks onto the point.
TEST_F(CActorAITest, MoveOrdersArriveAtTheReachDistance)
{
    const struct
    {
        const char* what;
        float reachExtra;
        sf::Vector2f target;
        sf::Vector2f end;
    } cases[] = {
        {"within a step", 0.0f, {5.0f, 5.6f}, {5.0f, 5.1f}},
        {"inside the reach", 0.0f, {5.0f, 5.3f}, {5.0f, 5.0f}},
        {"onto the point", -0.5f, {5.0f, 5.15f}, {5.0f, 5.15f}},
        {"inside a wider reach", 0.5f, {5.6f, 5.6f}, {5.0f, 5.0f}},
    };
    for (const auto& c : cases)
    {
        CEnemy* monster = Monster();
        CActorAI* ai = monster->GetAI();
        monster->mVelocity = {1.0f, 1.0f};
        ai->mOrders.MoveTo(c.reachExtra, c.target);
        EXPECT_TRUE(ai->mOrders.mNewOrder);
        ai->Update(0.1f);
        EXPECT_EQ(ai->mOrders.mKind, CAIOrders::okNone) << c.what;
        EXPECT_NEAR(monster->mPosition.x, c.end.x, 1e-5f) << c.what;
        EXPECT_NEAR(monster->mPosition.y, c.end.y, 1e-5f) << c.what;
        EXPECT_EQ(monster->mVelocity, sf::Vector2f(0.0f, 0.0f)) << c.what;
        monster->mDead = true;
    }
}

// A far point is walked to at full speed when faced, at 60 % when the
// actor faces away, turning towards it meanwhile.
TEST_F(CActorAITest, WalkingSpeedDependsOnTheFacing)
{
    const struct
    {
        int rotation;
        float share;
    } cases[] = {{180, 1.0f}, {0, 0.6f}, {90, 0.8f}};
    for (const auto& c : cases)
    {
        CEnemy* monster = Monster();
        monster->SetRotation(c.rotation);
        monster->GetAI()->mAngle = static_cast<float>(c.rotation);
        CActorAI* ai = monster->GetAI();
        ai->mOrders.MoveTo(0.0f, 5.0f, 10.0f);
        ai->Update(0.1f);
        EXPECT_EQ(ai->mOrders.mKind, CAIOrders::okMove) << c.rotation;
        EXPECT_EQ(ai->mForward, 1);
        EXPECT_NEAR(VectorLength(monster->mVelocity), 2.0f * c.share, 1e-4f) << c.rotation;
        EXPECT_FLOAT_EQ(ai->mOrders.mMoveTime, 0.1f);
        monster->mDead = true;
    }
}

// Turn orders take the shorter way round; straight up (360) from 0 is no
// turn at all, and a half turn goes the negative way.
TEST_F(CActorAITest, TurnOrdersTakeTheShorterWayRound)
{
    const struct
    {
        int rotation;
        sf::Vector2f towards;
        int afterOneStep;
        bool done;
    } cases[] = {
        {0, {5.0f, 1.0f}, 0, true},                                     // straight up: 360 is 0
        {10, {5.0f, 1.0f}, 1, false},                                   // 9 degrees down towards 0
        {350, {5.0f, 1.0f}, 359, false}, {90, {9.0f, 5.0f}, 81, false}, // a tie turns the negative way
        {0, {1.0f, 5.0f}, 9, false},                                    // left is 90
    };
    for (const auto& c : cases)
    {
        CEnemy* monster = Monster();
        monster->SetRotation(c.rotation);
        CActorAI* ai = monster->GetAI();
        ai->mAngle = static_cast<float>(c.rotation);
        ai->mOrders.TurnTo(c.towards);
        EXPECT_EQ(ai->mOrders.mKind, CAIOrders::okTurn);
        ai->Update(0.1f);
        EXPECT_EQ(monster->mRotation, c.afterOneStep) << c.rotation;
        EXPECT_EQ(ai->mOrders.mKind == CAIOrders::okNone, c.done) << c.rotation;
        // Given time, every turn ends.
        for (int i = 0; i < 40 && ai->mOrders.mKind != CAIOrders::okNone; ++i)
            ai->Update(0.1f);
        EXPECT_EQ(ai->mOrders.mKind, CAIOrders::okNone) << c.rotation;
        monster->mDead = true;
    }
}

// A turn order given while a move runs only changes the angle.
TEST_F(CActorAITest, ATurnDuringAMoveKeepsTheMove)
{
    CEnemy* monster = Monster();
    CAIOrders& orders = monster->GetAI()->mOrders;
    orders.MoveTo(0.0f, 9.0f, 5.0f);
    orders.TurnTo({5.0f, 9.0f});
    EXPECT_EQ(orders.mKind, CAIOrders::okMove);
    EXPECT_EQ(orders.mTargetAngle, 180);
    EXPECT_EQ(orders.GetPosition(), monster->mPosition);
}

// A held or dying actor stands: no velocity, no scheme decision, no
// ability; a free one runs its scheme.
TEST_F(CActorAITest, AHeldActorStandsWithoutDecidingOrAttacking)
{
    AITest::AddPlayer(0, {5.0f, 6.0f});
    for (const int state : {CActor::msHeld, CActor::msDying, CActor::msFree})
    {
        CEnemy* monster = Shouter();
        CActorAI* ai = monster->GetAI();
        CountingScheme scheme;
        CActorAI::SetScheme(ai, &scheme, 1.0f);
        monster->mMotionState = state;
        monster->mVelocity = {1.0f, 0.0f};
        ai->Update(0.1f);
        const bool free = state == CActor::msFree;
        EXPECT_EQ(scheme.updates, free ? 1 : 0) << state;
        EXPECT_EQ(CoolingDown(monster), free ? 1 : 0) << state;
        if (!free)
        {
            EXPECT_EQ(monster->mVelocity, sf::Vector2f(0.0f, 0.0f)) << state;
        }
        CActorAI::SetScheme(ai, nullptr, 0.0f);
        EXPECT_EQ(scheme.attached, 1);
        EXPECT_EQ(scheme.detached, 1);
        monster->mDead = true;
        CPhysicalManager::GetSingleton()->KillAll(true);
        AITest::AddPlayer(0, {5.0f, 6.0f});
    }
}

// One ability per player a frame: two players, two uses; with nothing
// ready nothing is tried (the generator is not even asked).
TEST_F(CActorAITest, EachPlayerGetsOneTryOfAReadyAbility)
{
    CEnemy* monster = Shouter();
    CActorAI* ai = monster->GetAI();
    ai->Update(0.1f);
    EXPECT_EQ(CoolingDown(monster), 0) << "no player, no try";

    AITest::AddPlayer(0, {5.0f, 6.0f});
    AITest::AddPlayer(1, {6.0f, 5.0f});
    ai->Update(0.1f);
    EXPECT_EQ(CoolingDown(monster), 2);

    EngineSeedRand(5);
    const int expected = EngineRand();
    EngineSeedRand(5);
    ai->Update(0.1f);
    EXPECT_EQ(EngineRand(), expected);
}

// An NPC's AI carries out no order and uses no ability.
TEST_F(CActorAITest, AHoldingAIObeysNoOrder)
{
    AITest::AddPlayer(0, {5.0f, 6.0f});
    CEnemy* monster = Shouter();
    CActorAI* ai = monster->GetAI();
    ai->mHold = 1;
    ai->mOrders.MoveTo(0.0f, 9.0f, 9.0f);
    ai->Update(0.1f);
    EXPECT_EQ(ai->mOrders.mKind, CAIOrders::okMove);
    EXPECT_EQ(monster->mVelocity, sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(CoolingDown(monster), 0);
}

// Health shares of hints: "hp-more" 0.5 only while at most half is left,
// "hp-less" 0.5 only while at least half is; without maximum HP neither.
TEST_F(CActorAITest, HintsTestTheShareOfHealth)
{
    CEnemy* monster = Shouter();
    CPlayer* player = AITest::AddPlayer(0, {5.0f, 6.0f});
    CAbility* ability = (*monster->mAbilityPerformer.mAbilities)[0].ability.Get();
    ASSERT_NE(ability, nullptr);
    CAIAbilityHint hint(ability);
    const struct
    {
        float maxHp;
        float hp;
        bool more;
        bool less;
    } cases[] = {
        {100.0f, 25.0f, true, false}, {100.0f, 50.0f, true, true},  {100.0f, 75.0f, false, true},
        {0.0f, 10.0f, false, false},  {-5.0f, 10.0f, false, false},
    };
    for (const auto& c : cases)
    {
        monster->mStats.mBase.Set(aMaxHP, c.maxHp);
        monster->mStats.mHP = c.hp;
        hint.mHpMore = 0.5f;
        hint.mHpLess = 1.0f;
        EXPECT_EQ(hint.Check(player, monster), c.more) << "hp-more " << c.hp << " of " << c.maxHp;
        hint.mHpMore = 0.0f;
        hint.mHpLess = 0.5f;
        EXPECT_EQ(hint.Check(player, monster), c.less) << "hp-less " << c.hp << " of " << c.maxHp;
    }
    hint.mHpLess = 1.0f;
    EXPECT_TRUE(hint.Check(player, monster)) << "no test, no refusal";
}

// Distance and angle of a hint, measured from the actor's facing.
TEST_F(CActorAITest, HintsTestDistanceAndAngle)
{
    CEnemy* monster = Shouter();
    CAIAbilityHint hint((*monster->mAbilityPerformer.mAbilities)[0].ability.Get());
    hint.mPlayerDistance = 3.0f;
    hint.mPlayerAngle = 20.0f;
    const struct
    {
        sf::Vector2f player;
        bool ok;
    } cases[] = {
        {{5.0f, 2.5f}, true},  // ahead (facing up)
        {{5.0f, 1.5f}, false}, // too far
        {{6.0f, 3.0f}, false}, // 26.6 degrees aside
        {{5.0f, 7.0f}, false}, // behind
    };
    CPlayer* player = AITest::AddPlayer(0, {0.0f, 0.0f});
    for (const auto& c : cases)
    {
        player->SetPosition(c.player, true);
        EXPECT_EQ(hint.Check(player, monster), c.ok) << c.player.x << ", " << c.player.y;
    }
}

// A monster placed by the map keeps the facing it was placed with.
TEST_F(CActorAITest, APlacedMonsterKeepsItsFacing)
{
    FixtureData::Install("ai/chase.xml");
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->LoadMap("tests/data/ai/chase.xml", true, ""));
    CEnemy* walker = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* enemy = dynamic_cast<CEnemy*>(physical))
            walker = enemy;
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->mRotation, 90);
    EXPECT_FLOAT_EQ(walker->GetAI()->mAngle, 90.0f);
    // A turn from there starts at 90.
    walker->GetAI()->mOrders.TurnTo(walker->mPosition + sf::Vector2f(-1.0f, -1.0f));
    walker->GetAI()->Update(0.01f);
    EXPECT_GE(walker->mRotation, 45);
    EXPECT_LE(walker->mRotation, 90);
}
