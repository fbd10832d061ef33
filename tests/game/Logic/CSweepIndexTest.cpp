#include "Logic/CSweepIndex.h"

#include "Logic/CCollisionResolver.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "support/MapTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

using Map::CMapManager;
using Mode = CCollisionResolver::SweepMode;

namespace
{
// One body of the crowd, drawn once so that both sweeps start alike.
struct Body
{
    uint32_t category = PHYSICAL_MONSTER;
    sf::Vector2f position;
    sf::Vector2f velocity;
    float size = 0.4f;
    bool box = false;
};

// What a run of steps left: every contact in order (as creation numbers),
// and where every body ended.
struct SweepRecord
{
    std::vector<std::pair<int, int>> contacts;
    std::vector<sf::Vector2f> positions;
    std::vector<bool> dead;
};

constexpr int kSide = 64;

// A crowd packed into one corner of the map, so that many straddle the
// quadtree's centre lines and most of the rest share a few leaves, with
// walls, crates, players, items, bullets and detectors among them.
std::vector<Body> Crowd()
{
    std::mt19937 random(47);
    std::uniform_real_distribution<float> place(0.2f, 12.0f);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    std::uniform_real_distribution<float> size(0.2f, 0.7f);
    const uint32_t categories[] = {PHYSICAL_MONSTER,  PHYSICAL_MONSTER,  PHYSICAL_MONSTER, PHYSICAL_PLAYER,
                                   PHYSICAL_BULLET,   PHYSICAL_DETECTOR, PHYSICAL_WALL,    PHYSICAL_ITEM,
                                   PHYSICAL_OBSTACLE, PHYSICAL_NPC};
    std::vector<Body> bodies;
    for (int i = 0; i < 600; ++i)
    {
        Body body;
        body.category = categories[i % 10];
        body.position = sf::Vector2f(place(random), place(random));
        // Some straddle the map's centre lines too.
        if (i % 37 == 0)
            body.position += sf::Vector2f(kSide / 2.0f - 6.0f, kSide / 2.0f - 6.0f);
        if (body.category & PHYSICAL_MOVING)
            body.velocity = sf::Vector2f(speed(random), speed(random));
        body.size = size(random);
        body.box = i % 7 == 0;
        bodies.push_back(body);
    }
    // Bodies 2.4 and 3 tiles wide, filed with the large ones: too wide for
    // the small bodies' grid, though not for its cells; a body far larger
    // than a cell, and one off the map.
    bodies.push_back(Body{PHYSICAL_MONSTER, {3.0f, 9.0f}, {1.0f, -1.0f}, 1.2f, false});
    bodies.push_back(Body{PHYSICAL_DETECTOR, {9.0f, 4.0f}, {0.5f, 0.0f}, 1.5f, false});
    bodies.push_back(Body{PHYSICAL_DETECTOR, {6.0f, 6.0f}, {0.5f, 0.0f}, 12.0f, false});
    bodies.push_back(Body{PHYSICAL_MONSTER, {-3.0f, 5.0f}, {1.0f, 0.0f}, 0.5f, false});
    return bodies;
}

// The benchmark's worst case, smaller: circles packed far closer than their
// size allows into one leaf of the quadtree, every one touching many others,
// with a few walls, players and bullets among them, traps that push the
// bullets (which their walks do not expect), and a detector over all.
std::vector<Body> LeafCrowd()
{
    std::mt19937 random(4747);
    std::uniform_real_distribution<float> place(0.5f, kSide / 8.0f - 0.5f);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    const uint32_t categories[] = {PHYSICAL_MONSTER, PHYSICAL_MONSTER, PHYSICAL_MONSTER, PHYSICAL_MONSTER,
                                   PHYSICAL_MONSTER, PHYSICAL_MONSTER, PHYSICAL_TRAP,    PHYSICAL_PLAYER,
                                   PHYSICAL_BULLET,  PHYSICAL_WALL};
    std::vector<Body> bodies;
    for (int i = 0; i < 1200; ++i)
    {
        Body body;
        body.category = categories[i % 10];
        body.position = sf::Vector2f(place(random), place(random));
        if (body.category & PHYSICAL_MOVING)
            body.velocity = sf::Vector2f(speed(random), speed(random));
        body.box = body.category == PHYSICAL_WALL;
        body.size = body.box ? 0.5f : 0.4f;
        bodies.push_back(body);
    }
    bodies.push_back(Body{PHYSICAL_DETECTOR, {4.0f, 4.0f}, {}, 3.0f, false});
    return bodies;
}

// Hundreds of circles heaped on one spot, with bullets and a wall among
// them: every walk finds far more entries than a few dozen.
std::vector<Body> Heap()
{
    std::mt19937 random(474747);
    std::uniform_real_distribution<float> place(20.0f, 21.0f);
    std::uniform_real_distribution<float> speed(-3.0f, 3.0f);
    std::vector<Body> bodies;
    for (int i = 0; i < 500; ++i)
    {
        Body body;
        body.category = i % 16 == 0 ? PHYSICAL_BULLET : PHYSICAL_MONSTER;
        body.position = sf::Vector2f(place(random), place(random));
        body.velocity = sf::Vector2f(speed(random), speed(random));
        body.size = 0.6f;
        bodies.push_back(body);
    }
    bodies.push_back(Body{PHYSICAL_WALL, {20.5f, 20.5f}, {}, 0.5f, true});
    return bodies;
}

class CSweepIndexTest : public testing::Test
{
protected:
    CSweepIndexTest()
    {
        MapTest::Start();
        EXPECT_TRUE(CMapManager::BuildEmptyMapXml(kSide, kSide, "data/maps/crowd.xml"));
    }
    ~CSweepIndexTest() override { CCollisionResolver::SetContactObserver({}); }

    // Steps the crowd with the sweep in that mode. While it runs, some
    // contacts make a reaction's side effects: a third body moved, a body
    // resized, a new body filed in the middle of the sweep.
    static SweepRecord Steps(const std::vector<Body>& bodies, Mode mode, int steps, bool reactions = true)
    {
        CMapManager* maps = CMapManager::GetSingleton();
        EXPECT_TRUE(maps->LoadMap("data/maps/crowd.xml", true, ""));
        CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
        std::vector<CPhysical*> made;
        std::unordered_map<const CPhysical*, int> numbers;
        for (const Body& body : bodies)
        {
            CPhysical* physical = physicals->Create<CPhysical>(L"");
            physical->mCategory = body.category;
            physical->mHasDisplayable = false;
            physical->SetPosition(body.position, true);
            if (body.box)
                physical->SetBox(sf::Vector2f(body.size, body.size * 1.5f));
            else
                physical->SetRadius(body.size);
            physical->mVelocity = body.velocity;
            numbers[physical] = static_cast<int>(made.size());
            made.push_back(physical);
        }
        CPhysicalQuadTree* tree = maps->GetQuadTree();
        tree->Refile();

        SweepRecord run;
        CCollisionResolver::SetContactObserver(
            [&](CPhysical& first, CPhysical& second)
            {
                run.contacts.emplace_back(numbers.count(&first) ? numbers[&first] : -1,
                                          numbers.count(&second) ? numbers[&second] : -1);
                const size_t count = run.contacts.size();
                if (!reactions)
                    return;
                if (count % 97 == 0)
                    made[count % made.size()]->SetPosition(first.mPosition + sf::Vector2f(0.3f, 0.1f));
                if (count % 389 == 0)
                    second.SetRadius(second.mRadius * 1.1f);
                if (count % 251 == 0)
                {
                    CPhysical* late = physicals->Create<CPhysical>(L"");
                    late->mCategory = PHYSICAL_MONSTER;
                    late->mHasDisplayable = false;
                    late->SetPosition(first.mPosition, true);
                    late->SetRadius(0.3f);
                    tree->RefileNow(late->mSceneNode.get());
                }
            });
        for (int step = 0; step < steps; ++step)
        {
            for (CPhysical* physical : made)
                if (!physical->mDead)
                    physical->Update(0.025f);
            tree->Refile();
            CCollisionResolver::ResolveCollisions(*tree, mode);
        }
        CCollisionResolver::SetContactObserver({});
        for (const CPhysical* physical : made)
        {
            run.positions.push_back(physical->mPosition);
            run.dead.push_back(physical->mDead);
        }
        maps->UnloadMap();
        return run;
    }
};
} // namespace

// The indexed sweep tests only pairs whose extents could meet; every pair
// that touches is met in the same order as by the sweep over every entry,
// so the world ends alike to the last bit.
TEST_F(CSweepIndexTest, TheIndexedSweepMeetsTheSameContactsInTheSameOrder)
{
    const std::vector<Body> bodies = Crowd();
    const SweepRecord every = Steps(bodies, Mode::EveryEntry, 12);
    const SweepRecord indexed = Steps(bodies, Mode::Indexed, 12);
    ASSERT_GT(every.contacts.size(), 2000u);
    ASSERT_EQ(indexed.contacts.size(), every.contacts.size());
    for (size_t i = 0; i < every.contacts.size(); ++i)
        ASSERT_EQ(indexed.contacts[i], every.contacts[i]) << "contact " << i;
    for (size_t i = 0; i < every.positions.size(); ++i)
    {
        EXPECT_EQ(indexed.positions[i], every.positions[i]) << "body " << i;
        EXPECT_EQ(indexed.dead[i], every.dead[i]) << "body " << i;
    }
}

// A crowd in one leaf: each walk is pushed many times and asks the index
// again, cells fill beyond the room they were packed with; with and without
// reactions that move, resize and add bodies in the middle of the sweep.
TEST_F(CSweepIndexTest, ACrowdInOneLeafMeetsTheSameContactsInTheSameOrder)
{
    const std::vector<Body> bodies = LeafCrowd();
    for (const bool reactions : {false, true})
    {
        const SweepRecord every = Steps(bodies, Mode::EveryEntry, 5, reactions);
        const SweepRecord indexed = Steps(bodies, Mode::Indexed, 5, reactions);
        ASSERT_GT(every.contacts.size(), 20000u) << "reactions " << reactions;
        ASSERT_EQ(indexed.contacts.size(), every.contacts.size()) << "reactions " << reactions;
        for (size_t i = 0; i < every.contacts.size(); ++i)
            ASSERT_EQ(indexed.contacts[i], every.contacts[i])
                << "reactions " << reactions << ", contact " << i;
        EXPECT_EQ(indexed.positions, every.positions) << "reactions " << reactions;
        EXPECT_EQ(indexed.dead, every.dead) << "reactions " << reactions;
    }
}

// A heap: each walk's entries are put in order by sorting rather than by
// counting, which only pays for a few dozen.
TEST_F(CSweepIndexTest, AHeapMeetsTheSameContactsInTheSameOrder)
{
    const std::vector<Body> bodies = Heap();
    const SweepRecord every = Steps(bodies, Mode::EveryEntry, 3, false);
    const SweepRecord indexed = Steps(bodies, Mode::Indexed, 3, false);
    ASSERT_GT(every.contacts.size(), 8000u);
    ASSERT_EQ(indexed.contacts.size(), every.contacts.size());
    for (size_t i = 0; i < every.contacts.size(); ++i)
        ASSERT_EQ(indexed.contacts[i], every.contacts[i]) << "contact " << i;
    EXPECT_EQ(indexed.positions, every.positions);
    EXPECT_EQ(indexed.dead, every.dead);
}

// Bodies whose place is not a number may touch anything; the index leaves
// them to the full walk, which treats them as before.
TEST_F(CSweepIndexTest, BodiesWithoutAPlaceAreLeftToTheFullWalk)
{
    std::vector<Body> bodies = Crowd();
    bodies.resize(60);
    bodies.push_back(
        Body{PHYSICAL_MONSTER, {std::numeric_limits<float>::quiet_NaN(), 4.0f}, {}, 0.5f, false});
    bodies.push_back(Body{PHYSICAL_WALL, {4.0f, std::numeric_limits<float>::infinity()}, {}, 0.5f, true});
    const SweepRecord every = Steps(bodies, Mode::EveryEntry, 3);
    const SweepRecord indexed = Steps(bodies, Mode::Indexed, 3);
    EXPECT_EQ(indexed.contacts, every.contacts);
    EXPECT_EQ(indexed.dead, every.dead);
}
