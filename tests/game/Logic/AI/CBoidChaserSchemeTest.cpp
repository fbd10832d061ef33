#include "Logic/AI/CBoidChaserScheme.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Stats/EAspect.h"
#include "Rendering/primitives/CPrimitivesDrawer.h"
#include "Utils/Random.h"
#include "game/Logic/AI/AITestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265f;

class CBoidChaserSchemeTest : public testing::Test
{
protected:
    CBoidChaserSchemeTest()
    {
        AITest::Start();
        AITest::LoadOpen(20, 20);
        EngineSeedRand(5);
        scheme =
            dynamic_cast<CBoidChaserScheme*>(CAISchemeManager::GetSingleton()->GetScheme(L"boid-chaser"));
    }
    ~CBoidChaserSchemeTest() override { CPhysicalManager::GetSingleton()->KillAll(true); }

    // A member of radius 0.3 (radius aspect 0.5: it sees mates within 1
    // tile) at the point.
    CEnemy* Member(const sf::Vector2f& at, const sf::Vector2f& velocity = {0.0f, 0.0f})
    {
        CEnemy* monster = CPhysicalManager::GetSingleton()->Create<CEnemy>(L"");
        monster->SetRadius(0.3f);
        monster->mStats.mBase.Set(aRadius, 0.5f);
        monster->mStats.mCurrent.Set(aSpeed, 2.0f);
        monster->mStats.mCurrent.Set(aTurnSpeed, 90.0f);
        monster->SetPosition(at, true);
        monster->mVelocity = velocity;
        CActorAI::SetScheme(monster->GetAI(), scheme, 1.0f);
        return monster;
    }

    static bool Finite(const sf::Vector2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

    CBoidChaserScheme* scheme = nullptr;
};
} // namespace

// Headings keep their quadrant; the zero vector heads 3π/2.
TEST_F(CBoidChaserSchemeTest, HeadingsKeepTheirQuadrant)
{
    ASSERT_NE(scheme, nullptr);
    const struct
    {
        sf::Vector2f v;
        float heading;
    } cases[] = {
        {{0.0f, 0.0f}, 1.5f * kPi}, {{1.0f, 0.0f}, 0.0f},         {{0.0f, 2.0f}, 0.5f * kPi},
        {{-1.0f, 0.0f}, kPi},       {{0.0f, -1.0f}, -0.5f * kPi}, {{-1.0f, -1.0f}, -0.75f * kPi},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CBoidChaserScheme::Heading(c.v), c.heading, 1e-5f) << c.v.x << ", " << c.v.y;
}

// Mates with the same velocity differ by (0, 0), heading 3π/2: seen from a
// member heading right (a quarter turn away), not from one heading down
// (half a turn). Mates too far, dead or the member itself are never seen.
TEST_F(CBoidChaserSchemeTest, NeighboursAreTheMatesInSightAndReach)
{
    const struct
    {
        sf::Vector2f velocity;
        bool seen;
    } cases[] = {{{1.0f, 0.0f}, true}, {{0.0f, 1.0f}, false}, {{0.0f, 0.0f}, true}};
    for (const auto& c : cases)
    {
        CEnemy* a = Member({5.0f, 5.0f}, c.velocity);
        CEnemy* b = Member({5.5f, 5.0f}, c.velocity);
        CEnemy* far = Member({7.0f, 5.0f}, c.velocity);
        std::vector<CActor*> neighbours;
        scheme->FindNeighbours(a->GetAI(), neighbours);
        EXPECT_EQ(neighbours, c.seen ? std::vector<CActor*>{b} : std::vector<CActor*>{}) << c.velocity.x;
        b->mMotionState = CActor::msDying;
        scheme->FindNeighbours(a->GetAI(), neighbours);
        EXPECT_TRUE(neighbours.empty());
        for (CEnemy* monster : {a, b, far})
            monster->mDead = true;
        CPhysicalManager::GetSingleton()->KillAll(true);
    }
}

// A member alone follows the melee chaser's order as it is; near the
// flock's target too. One with a mate in sight bends its goal.
TEST_F(CBoidChaserSchemeTest, FlockingBendsTheGoalExceptAloneOrAtTheTarget)
{
    CPlayer* player = AITest::AddPlayer(0, {5.0f, 5.9f});
    CEnemy* lone = Member({7.5f, 5.9f});
    lone->GetAI()->Update(0.025f);
    EXPECT_EQ(lone->GetAI()->mOrders.mTargetPoint, player->mPosition) << "straight at the player";
    EXPECT_FLOAT_EQ(lone->GetAI()->mOrders.mReachExtra, 0.4f);

    CEnemy* striker = Member({5.0f, 5.0f});
    CEnemy* follower = Member({5.0f, 4.3f});
    CAISchemeManager::GetSingleton()->FrameStarted(0.025f);
    ASSERT_EQ(scheme->GetFlock()->mOrders.mTarget.Get(), player);
    // Both standing, they see each other; the follower (1.6 tiles from the
    // player) leans its goal on past the player, the striker (0.9) keeps
    // its order.
    follower->GetAI()->Update(0.025f);
    const CAIOrders& orders = follower->GetAI()->mOrders;
    EXPECT_TRUE(Finite(orders.mTargetPoint));
    EXPECT_FLOAT_EQ(orders.mReachExtra, 0.3f);
    EXPECT_NEAR(orders.mTargetPoint.x, 5.0f, 1e-4f);
    EXPECT_GT(orders.mTargetPoint.y, 6.5f) << "seeking leans the goal on towards the player";
    striker->GetAI()->Update(0.025f);
    EXPECT_EQ(striker->GetAI()->mOrders.mTargetPoint, player->mPosition) << "within a tile of the target";
}

// Members on one spot, and a flock whose members are all gone, keep every
// figure a number.
TEST_F(CBoidChaserSchemeTest, CoincidentMembersAndAnEmptiedFlockStayFinite)
{
    AITest::AddPlayer(0, {9.0f, 9.0f});
    CEnemy* a = Member({5.0f, 5.0f});
    CEnemy* b = Member({5.0f, 5.0f});
    CBoidFlock* flock = scheme->GetFlock();
    CAISchemeManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(flock->mCentre, sf::Vector2f(5.0f, 5.0f));
    EXPECT_FLOAT_EQ(flock->mSpread, 0.0f);
    for (CEnemy* member : {a, b})
    {
        member->GetAI()->Update(0.025f);
        EXPECT_TRUE(Finite(member->GetAI()->mOrders.mTargetPoint));
        EXPECT_TRUE(Finite(member->mVelocity));
    }

    a->mDead = true;
    b->mDead = true;
    CPhysicalManager::GetSingleton()->KillAll(true);
    AITest::AddPlayer(0, {9.0f, 9.0f});
    const float age = flock->mAge;
    CAISchemeManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_TRUE(flock->mMembers.empty());
    EXPECT_TRUE(Finite(flock->mCentre));
    EXPECT_TRUE(std::isfinite(flock->mSpread));
    EXPECT_FLOAT_EQ(flock->mAge, age + 0.025f);
}

// The centre is the members' mean position, the spread half their mean
// distance from it; a member given another scheme leaves the flock.
TEST_F(CBoidChaserSchemeTest, AMemberGivenAnotherSchemeLeavesTheFlock)
{
    CEnemy* a = Member({4.0f, 5.0f});
    Member({6.0f, 5.0f});
    CBoidFlock* flock = scheme->GetFlock();
    EXPECT_EQ(a->GetAI()->mOrders.mFlock, flock);
    CAISchemeManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(flock->mCentre, sf::Vector2f(5.0f, 5.0f));
    EXPECT_FLOAT_EQ(flock->mSpread, 0.5f);

    CActorAI::SetScheme(a->GetAI(), CAISchemeManager::GetSingleton()->GetScheme(L"wanderer"), 1.0f);
    EXPECT_EQ(flock->mMembers.size(), 1u);
    EXPECT_EQ(a->GetAI()->mOrders.mFlock, nullptr);
    CAISchemeManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(flock->mCentre, sf::Vector2f(6.0f, 5.0f));
}

// Debug lines join a flocking member and its goal only while switched on.
TEST_F(CBoidChaserSchemeTest, DebugLinesShowOnlyWhenSwitchedOn)
{
    AITest::AddPlayer(0, {5.0f, 9.0f});
    CEnemy* a = Member({5.0f, 5.0f});
    Member({5.5f, 5.0f});
    CPrimitivesDrawer* drawer = CPrimitivesDrawer::GetSingleton();
    CAISchemeManager::GetSingleton()->FrameStarted(0.025f);
    const size_t before = drawer->GetPrimitives().size();
    a->GetAI()->Update(0.025f);
    EXPECT_EQ(drawer->GetPrimitives().size(), before);
    CAISchemeManager::GetSingleton()->SetBoidDebugLines(true);
    a->GetAI()->Update(0.025f);
    EXPECT_EQ(drawer->GetPrimitives().size(), before + 1);
    CAISchemeManager::GetSingleton()->SetBoidDebugLines(false);
    a->GetAI()->Update(0.025f);
    EXPECT_EQ(drawer->GetPrimitives().size(), before + 1);
}
