#include "Logic/CCollisionResolver.h"

#include "CGame.h"
#include "Logic/CBullet.h"
#include "Logic/CDetector.h"
#include "Logic/CDoor.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CEnemy.h"
#include "Logic/CItem.h"
#include "Logic/CLogic.h"
#include "Logic/CObstacle.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CPhysicalQuadTree.h"
#include "Map/SceneNode.h"
#include "Rendering/CCamera.h"
#include "support/ConsoleTestSupport.h"
#include "support/GameWindow.h"
#include "support/MapTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using Map::CMapManager;

namespace
{
enum class Kind
{
    Plain,
    Bullet,
    Item,
    Door,
    Obstacle,
    Monster,
    Detector,
};

// One physical of a case: its class, category, place, motion and shape.
struct Body
{
    Kind kind = Kind::Plain;
    uint32_t category = PHYSICAL_MONSTER;
    sf::Vector2f position{};
    sf::Vector2f velocity{};
    // A circle of this radius, or a box of this size when `box` is set.
    float radius = 0.5f;
    bool box = false;
    // A door open, an obstacle destroyed, a monster dying.
    bool flag = false;
};

struct Outcome
{
    sf::Vector2f first{};
    sf::Vector2f second{};
    bool firstDead = false;
    bool secondDead = false;
};

struct Case
{
    const char* name;
    Body a;
    Body b;
    Outcome expected;
};

class CCollisionResolverTest : public testing::Test
{
protected:
    CCollisionResolverTest()
    {
        MapTest::Start();
        EXPECT_TRUE(CMapManager::BuildEmptyMapXml(10, 10, "data/maps/blank.xml"));
    }

    static void LoadMap(const std::string& file)
    {
        ASSERT_TRUE(CMapManager::GetSingleton()->LoadMap(file, true, ""));
    }

    static CPhysical* Make(const Body& body)
    {
        CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
        CPhysical* physical = nullptr;
        switch (body.kind)
        {
        case Kind::Plain:
        case Kind::Detector:
            physical = physicals->Create<CPhysical>(L"");
            break;
        case Kind::Bullet:
        {
            CBullet* bullet = physicals->Create<CBullet>(L"");
            bullet->mHitFilter = 0xFFFFFFFFu;
            physical = bullet;
            break;
        }
        case Kind::Item:
            physical = physicals->Create<CItem>(L"");
            break;
        case Kind::Door:
        {
            CDoor* door = physicals->Create<CDoor>(L"");
            door->mState = body.flag ? CDoor::Open : CDoor::Closed;
            physical = door;
            break;
        }
        case Kind::Obstacle:
        {
            CObstacle* obstacle = physicals->Create<CObstacle>(L"");
            obstacle->mDestroyed = body.flag;
            physical = obstacle;
            break;
        }
        case Kind::Monster:
        {
            CEnemy* monster = physicals->Create<CEnemy>(L"");
            if (body.flag)
                monster->mMotionState = CActor::msDying;
            physical = monster;
            break;
        }
        }
        physical->mCategory = body.kind == Kind::Detector ? PHYSICAL_DETECTOR : body.category;
        if (body.box)
            physical->SetBox(sf::Vector2f(body.radius, body.radius));
        else
            physical->SetRadius(body.radius);
        physical->SetPosition(body.position, true);
        physical->mVelocity = body.velocity;
        return physical;
    }

    static void Sweep()
    {
        CMapManager::GetSingleton()->GetQuadTree()->Refile();
        CPhysicalManager::GetSingleton()->ResolveCollisions();
    }

    static void ExpectNear(const sf::Vector2f& actual, const sf::Vector2f& expected, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    }

    // A player as the player manager lists it.
    static CPhysical* AddPlayer(const std::wstring& name, const sf::Vector2f& position)
    {
        CPlayer* player = CPhysicalManager::GetSingleton()->Create<CPlayer>(name);
        player->mCategory = PHYSICAL_PLAYER;
        player->SetRadius(0.4f);
        player->SetPosition(position, true);
        CPlayerManager* players = CPlayerManager::GetSingleton();
        players->RegisterPlayer(player, static_cast<int>(players->GetPlayers().size()));
        return player;
    }

    TempFolder folder;
};

// An item that counts how often it is used.
class CountingItem : public CItem
{
public:
    explicit CountingItem(const std::wstring& name) : CItem(name) {}
    void Use(CPhysical* actor) override
    {
        ++uses;
        CItem::Use(actor);
    }
    int uses = 0;
};

const sf::Vector2f kWallBox(1.0f, 1.0f);
} // namespace

// The contact rules and the push by shapes, one pair at a time on an empty
// 10 x 10 map, through the real quadtree.
TEST_F(CCollisionResolverTest, PairsFollowTheContactRules)
{
    // A 0.2-tile overlap of circles 0.8 apart: the first approaches at
    // speed 1.6 along d, the second at rest counts 0.01.
    const float share = 0.2f * 1.6f / 1.61f;
    const Case cases[] = {
        {"moving against resting",
         {Kind::Plain, PHYSICAL_MONSTER, {5.0f, 5.0f}, {2.0f, 0.0f}},
         {Kind::Plain, PHYSICAL_MONSTER, {5.8f, 5.0f}},
         {{5.0f - share, 5.0f}, {5.8f + 0.2f - share, 5.0f}}},
        {"coincident centres",
         {Kind::Plain, PHYSICAL_MONSTER, {5.0f, 5.0f}, {1.0f, 0.0f}},
         {Kind::Plain, PHYSICAL_MONSTER, {5.0f, 5.0f}},
         {{5.0f, 5.0f}, {5.0f, 5.0f}}},
        {"neither approaches: equal shares",
         {Kind::Plain, PHYSICAL_NPC, {5.0f, 5.0f}},
         {Kind::Plain, PHYSICAL_NPC, {5.8f, 5.0f}},
         {{4.9f, 5.0f}, {5.9f, 5.0f}}},
        {"bullet against bullet",
         {Kind::Bullet, PHYSICAL_BULLET, {5.0f, 5.0f}, {3.0f, 0.0f}},
         {Kind::Bullet, PHYSICAL_BULLET, {5.5f, 5.0f}},
         {{5.0f, 5.0f}, {5.5f, 5.0f}}},
        {"bullet against item",
         {Kind::Bullet, PHYSICAL_BULLET, {5.0f, 5.0f}, {3.0f, 0.0f}},
         {Kind::Item, PHYSICAL_ITEM, {5.5f, 5.0f}},
         {{5.0f, 5.0f}, {5.5f, 5.0f}}},
        {"bullet through an open door",
         {Kind::Bullet, PHYSICAL_BULLET, {5.0f, 5.0f}, {3.0f, 0.0f}, 0.2f},
         {Kind::Door, PHYSICAL_DOOR, {5.3f, 5.0f}, {}, 1.0f, true, true},
         {{5.0f, 5.0f}, {5.3f, 5.0f}}},
        {"bullet hits a closed door",
         {Kind::Bullet, PHYSICAL_BULLET, {5.0f, 5.0f}, {3.0f, 0.0f}, 0.2f},
         {Kind::Door, PHYSICAL_DOOR, {5.3f, 5.0f}, {}, 1.0f, true, false},
         {{5.0f, 5.0f}, {5.3f, 5.0f}, true, false}},
        {"bullet through a destroyed obstacle",
         {Kind::Bullet, PHYSICAL_BULLET, {5.0f, 5.0f}, {3.0f, 0.0f}, 0.2f},
         {Kind::Obstacle, PHYSICAL_OBSTACLE, {5.3f, 5.0f}, {}, 0.5f, false, true},
         {{5.0f, 5.0f}, {5.3f, 5.0f}}},
        {"bullet hits a wall, no bounce",
         {Kind::Bullet, PHYSICAL_BULLET, {5.0f, 5.0f}, {3.0f, 0.0f}, 0.2f},
         {Kind::Plain, PHYSICAL_WALL, {5.3f, 5.0f}, {}, 1.0f, true},
         {{5.0f, 5.0f}, {5.3f, 5.0f}, true, false}},
        {"monster walks through a lair",
         {Kind::Monster, PHYSICAL_MONSTER, {5.0f, 5.0f}, {1.0f, 0.0f}},
         {Kind::Plain, PHYSICAL_LAIR, {5.5f, 5.0f}},
         {{5.0f, 5.0f}, {5.5f, 5.0f}}},
        {"monster walks over an item",
         {Kind::Monster, PHYSICAL_MONSTER, {5.0f, 5.0f}, {1.0f, 0.0f}},
         {Kind::Item, PHYSICAL_ITEM, {5.5f, 5.0f}},
         {{5.0f, 5.0f}, {5.5f, 5.0f}}},
        {"a wall pushes a monster",
         {Kind::Monster, PHYSICAL_MONSTER, {5.0f, 5.0f}, {1.0f, 0.0f}, 0.5f},
         {Kind::Plain, PHYSICAL_WALL, {5.9f, 5.0f}, {}, 1.0f, true},
         {{4.9f, 5.0f}, {5.9f, 5.0f}}},
        {"a dying monster does not block a monster",
         {Kind::Monster, PHYSICAL_MONSTER, {5.0f, 5.0f}, {}, 0.5f, false, true},
         {Kind::Monster, PHYSICAL_MONSTER, {5.5f, 5.0f}, {1.0f, 0.0f}},
         {{5.0f, 5.0f}, {5.5f, 5.0f}}},
        {"a bullet flies through a dying monster",
         {Kind::Monster, PHYSICAL_MONSTER, {5.0f, 5.0f}, {}, 0.5f, false, true},
         {Kind::Bullet, PHYSICAL_BULLET, {5.5f, 5.0f}, {-3.0f, 0.0f}, 0.2f},
         {{5.0f, 5.0f}, {5.5f, 5.0f}}},
        {"a wall still pushes a dying monster",
         {Kind::Monster, PHYSICAL_MONSTER, {5.0f, 5.0f}, {}, 0.5f, false, true},
         {Kind::Plain, PHYSICAL_WALL, {5.9f, 5.0f}, {}, 1.0f, true},
         {{4.9f, 5.0f}, {5.9f, 5.0f}}},
        {"a detector is never pushed",
         {Kind::Detector, PHYSICAL_DETECTOR, {5.0f, 5.0f}, {1.0f, 0.0f}},
         {Kind::Plain, PHYSICAL_WALL, {5.9f, 5.0f}, {}, 1.0f, true},
         {{5.0f, 5.0f}, {5.9f, 5.0f}}},
        {"a detector is never clamped",
         {Kind::Detector, PHYSICAL_DETECTOR, {-1.0f, 12.0f}},
         {Kind::Plain, PHYSICAL_WALL, {1.5f, 1.5f}, {}, 1.0f, true},
         {{-1.0f, 12.0f}, {1.5f, 1.5f}}},
        {"the half-width clamp",
         {Kind::Plain, PHYSICAL_NPC, {0.2f, 9.9f}, {}, 0.5f},
         {Kind::Plain, PHYSICAL_WALL, {5.5f, 5.5f}, {}, 1.0f, true},
         {{0.5f, 9.5f}, {5.5f, 5.5f}}},
        {"a bullet leaving the map explodes",
         {Kind::Bullet, PHYSICAL_BULLET, {10.2f, 5.0f}, {3.0f, 0.0f}, 0.2f},
         {Kind::Plain, PHYSICAL_WALL, {5.5f, 5.5f}, {}, 1.0f, true},
         {{10.2f, 5.0f}, {5.5f, 5.5f}, true, false}},
        {"hooks never collide",
         {Kind::Plain, PHYSICAL_PLAYER, {5.0f, 5.0f}, {1.0f, 0.0f}},
         {Kind::Plain, PHYSICAL_HOOK, {5.5f, 5.0f}},
         {{5.0f, 5.0f}, {5.5f, 5.0f}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadMap("data/maps/blank.xml");
        CPhysical* first = Make(c.a);
        CPhysical* second = Make(c.b);
        Sweep();
        ExpectNear(first->mPosition, c.expected.first, "first");
        ExpectNear(second->mPosition, c.expected.second, "second");
        EXPECT_EQ(first->mDead, c.expected.firstDead);
        EXPECT_EQ(second->mDead, c.expected.secondDead);
        CMapManager::GetSingleton()->UnloadMap();
    }
}

// A detector touches what its shape touches: a circle beside a wall's
// corner, inside the wall's bounding box but apart from the wall, stays
// untouched; so does a box beside a circle's bounding-box corner.
TEST_F(CCollisionResolverTest, ADetectorTouchesByItsShapeNotItsBoundingBox)
{
    struct ShapeCase
    {
        const char* name;
        // The detector's circle radius or box side, and its centre.
        float size;
        bool box;
        sf::Vector2f position;
        // The other physical: a wall box of side 1 at (5, 5), or a monster
        // circle of radius 0.5 there.
        bool wall;
        bool touches;
    };
    const ShapeCase cases[] = {
        {"a circle off a wall's corner", 0.5f, false, {5.9f, 5.9f}, true, false},
        {"a circle on a wall's corner", 0.5f, false, {5.8f, 5.8f}, true, true},
        {"a circle beside a wall's side", 0.5f, false, {5.95f, 5.0f}, true, true},
        {"a circle inside a wall", 0.2f, false, {5.0f, 5.0f}, true, true},
        {"a box off a monster", 1.0f, true, {5.9f, 5.9f}, false, false},
        {"a box on a monster", 1.0f, true, {5.8f, 5.8f}, false, true},
        {"two circles apart across a diagonal", 0.5f, false, {5.75f, 5.75f}, false, false},
        {"a box on a wall", 1.0f, true, {5.9f, 5.9f}, true, true},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoadMap("data/maps/blank.xml");
        Make(c.wall ? Body{Kind::Plain, PHYSICAL_WALL, {5.0f, 5.0f}, {}, 1.0f, true}
                    : Body{Kind::Plain, PHYSICAL_MONSTER, {5.0f, 5.0f}});
        CDetector* detector = CPhysicalManager::GetSingleton()->Create<CDetector>(L"");
        detector->mFilter = PHYSICAL_WALL | PHYSICAL_MONSTER;
        detector->mFlags = CDetector::kMarkTriggered;
        if (c.box)
            detector->SetBox(sf::Vector2f(c.size, c.size));
        else
            detector->SetRadius(c.size);
        detector->SetPosition(c.position, true);
        Sweep();
        EXPECT_EQ(detector->mTriggered, c.touches);
        CMapManager::GetSingleton()->UnloadMap();
    }
}

// The share of the correction goes with the speed of approach: the moving
// one takes about 99.4 %.
TEST_F(CCollisionResolverTest, TheFasterApproachTakesTheLargerShare)
{
    LoadMap("data/maps/blank.xml");
    CPhysical* mover = Make({Kind::Plain, PHYSICAL_MONSTER, {5.0f, 5.0f}, {2.0f, 0.0f}});
    CPhysical* resting = Make({Kind::Plain, PHYSICAL_MONSTER, {5.8f, 5.0f}});
    Sweep();
    const float moved = 5.0f - mover->mPosition.x;
    const float pushed = resting->mPosition.x - 5.8f;
    EXPECT_NEAR(moved + pushed, 0.2f, 1e-5f);
    EXPECT_NEAR(moved / 0.2f, 0.994f, 0.0005f);
}

// Two players on one potion: it is used once, and the registry removes it at
// its next dead sweep.
TEST_F(CCollisionResolverTest, APotionIsPickedOnceByTwoPlayers)
{
    LoadMap("data/maps/blank.xml");
    CountingItem* potion = CPhysicalManager::GetSingleton()->Create<CountingItem>(L"potion");
    potion->SetRadius(0.3f);
    potion->SetPosition(sf::Vector2f(5.0f, 5.0f), true);
    AddPlayer(L"player0", {4.7f, 5.0f});
    AddPlayer(L"player1", {5.3f, 5.0f});
    Sweep();
    EXPECT_EQ(potion->uses, 1);
    EXPECT_TRUE(potion->mDead);
    CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"potion"), nullptr);
}

// The 16 x 16 fixture map: walls, a door kept shut by its condition, an
// obstacle, a potion, a monster and a region that leads to another map.
TEST_F(CCollisionResolverTest, TheFixtureArenaBlocksAndReacts)
{
    LoadMap("data/maps/arena16.xml");
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    CPhysical* player = AddPlayer(L"player0", {10.5f, 5.2f});
    player->mVelocity = sf::Vector2f(0.0f, -2.0f);
    Sweep();
    // The closed door at (10.5, 4.5) pushes the player out below it.
    EXPECT_NEAR(player->mPosition.y, 5.4f, 1e-4f);

    // The potion lying at (8.5, 8.5) is taken.
    player->SetPosition(sf::Vector2f(8.5f, 8.8f), true);
    size_t items = 0;
    for (CPhysical* physical : physicals->GetPhysicals())
        items += physical->mCategory == PHYSICAL_ITEM && !physical->mDead ? 1 : 0;
    ASSERT_EQ(items, 1u);
    Sweep();
    for (CPhysical* physical : physicals->GetPhysicals())
    {
        if (physical->mCategory == PHYSICAL_ITEM)
        {
            EXPECT_TRUE(physical->mDead);
        }
    }

    // The region's switch waits for the sweep to end, then the next frame
    // step of the map manager loads the next map.
    player->SetPosition(sf::Vector2f(14.5f, 1.5f), true);
    Sweep();
    CMapManager* maps = CMapManager::GetSingleton();
    EXPECT_EQ(maps->GetCurrentMap()->GetFileName(), "data/maps/arena16.xml");
    EXPECT_TRUE(maps->HasScheduledMapSwitch());
    maps->FrameStarted(0.025f);
    EXPECT_EQ(maps->GetCurrentMap()->GetFileName(), "data/maps/test2.xml");
    EXPECT_EQ(static_cast<CPhysical*>(CPlayerManager::GetSingleton()->GetPlayer(0)), player);
}

// A reaction that loads a map or deletes a physical while the sweep walks
// the tree: the load waits for the step, the deletion for the dead sweep.
TEST_F(CCollisionResolverTest, ReactionsInsideTheSweepChangeNothingItWalks)
{
    LoadMap("data/maps/blank.xml");
    XmlDocument document(folder.Write("use.xml", "<effect type=\"console\"><text>\n"
                                                 "load-map data/maps/test2.xml\n"
                                                 "test-record used\n"
                                                 "</text></effect>"),
                         "effect");
    std::unique_ptr<CEffectHandle> effect(
        CEffectManager::GetSingleton()->LoadEffect(document, document.GetRoot()));
    ASSERT_NE(effect, nullptr);

    struct Reacting : CItem
    {
        using CItem::CItem;
        void Use(CPhysical* actor) override
        {
            mEffect->ApplyToPhysical(actor);
            CPhysicalManager::GetSingleton()->DeletePhysical(L"victim");
        }
        const CEffectHandle* mEffect = nullptr;
    };
    Reacting* reacting = CPhysicalManager::GetSingleton()->Create<Reacting>(L"reacting");
    reacting->mEffect = effect.get();
    reacting->SetRadius(0.3f);
    reacting->SetPosition(sf::Vector2f(5.0f, 5.0f), true);
    AddPlayer(L"player0", {5.2f, 5.0f});
    CPhysical* victim = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"victim");
    victim->mCategory = PHYSICAL_MONSTER;
    victim->SetPosition(sf::Vector2f(5.4f, 5.2f), true);
    ConsoleTest::Calls().clear();
    Sweep();

    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"used"});
    EXPECT_EQ(CMapManager::GetSingleton()->GetCurrentMap()->GetFileName(), "data/maps/blank.xml");
    EXPECT_TRUE(CMapManager::GetSingleton()->HasScheduledMapSwitch());
    EXPECT_TRUE(victim->mDead);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"victim"), victim);
    CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(CPhysicalManager::GetSingleton()->FindPhysical(L"victim"), nullptr);
    CMapManager::GetSingleton()->FrameStarted(0.025f);
    EXPECT_EQ(CMapManager::GetSingleton()->GetCurrentMap()->GetFileName(), "data/maps/test2.xml");
}

// A bullet that hit is dead: leaving the map afterwards does not explode it
// a second time.
TEST_F(CCollisionResolverTest, ABulletThatHitDoesNotExplodeAgainAtTheEdge)
{
    LoadMap("data/maps/blank.xml");
    XmlDocument document(folder.Write("boom.xml", "<effect type=\"console\"><text>\n"
                                                  "test-record boom\n"
                                                  "</text></effect>"),
                         "effect");
    std::unique_ptr<CEffectHandle> boom(
        CEffectManager::GetSingleton()->LoadEffect(document, document.GetRoot()));
    ASSERT_NE(boom, nullptr);
    // Beyond the right edge, touching a monster that stands inside.
    CPhysical* bullet = Make({Kind::Bullet, PHYSICAL_BULLET, {10.1f, 5.0f}, {3.0f, 0.0f}, 0.3f});
    static_cast<CBullet*>(bullet)->mExplosionEffect = boom.get();
    Make({Kind::Plain, PHYSICAL_MONSTER, {9.6f, 5.0f}, {}, 0.5f});
    ConsoleTest::Calls().clear();
    Sweep();
    EXPECT_TRUE(bullet->mDead);
    EXPECT_EQ(ConsoleTest::RecordedWords(), std::vector<std::wstring>{L"boom"});
}

// Players are kept inside the view while the camera follows them.
TEST_F(CCollisionResolverTest, PlayersStayInTheViewInCameraModeThree)
{
    GameWindow window(320, 320);
    LoadMap("data/maps/blank.xml");
    CPhysical* player = AddPlayer(L"player0", {9.0f, 9.0f});
    sf::View view(sf::FloatRect(0.0f, 0.0f, 320.0f, 320.0f));
    window.Window().setView(view);
    CCamera::GetSingleton()->mMode = CCamera::ModeStay;
    Sweep();
    ExpectNear(player->mPosition, {9.0f, 9.0f}, "free camera");
    CCamera::GetSingleton()->mMode = CCamera::ModePlayers;
    window.Window().setView(view);
    Sweep();
    // The view is 5 tiles wide from 0: x and y at most 5 - 0.4.
    ExpectNear(player->mPosition, {4.6f, 4.6f}, "following camera");
}

// The camera follows the players through the player manager: the view's
// centre is their mean, and a player walking away from the other leaves the
// first screen while the keep-in-view step holds the two within one view.
TEST_F(CCollisionResolverTest, TheFollowingViewKeepsTwoPlayersTogether)
{
    GameWindow window(320, 320);
    ASSERT_TRUE(CMapManager::BuildEmptyMapXml(40, 10, "data/maps/wide.xml"));
    LoadMap("data/maps/wide.xml");
    CCamera* camera = CCamera::GetSingleton();
    EXPECT_EQ(camera->GetPlayerPositions(), CPlayerManager::GetSingleton());
    CPhysical* standing = AddPlayer(L"player0", {3.0f, 5.0f});
    CPhysical* walking = AddPlayer(L"player1", {4.0f, 5.0f});
    camera->mMode = CCamera::ModePlayers;
    camera->Update(0.0f);
    ExpectNear(camera->GetPositionInTiles(), {3.5f, 5.0f}, "the players' mean");
    // The first screen: the view is 5 tiles wide.
    const float firstRight = camera->GetViewTopLeft().x / 64.0f + 5.0f;

    for (int step = 0; step < 80; ++step)
    {
        walking->SetPosition(walking->mPosition + sf::Vector2f(0.25f, 0.0f));
        Sweep();
        camera->Update(0.0f);
    }
    EXPECT_GT(walking->mPosition.x, firstRight + 1.0f);
    // Never further from the other than one view less both radii.
    EXPECT_LE(walking->mPosition.x - standing->mPosition.x, 5.0f - 0.8f + 1e-3f);
    ExpectNear(camera->GetPositionInTiles(), (standing->mPosition + walking->mPosition) * 0.5f,
               "the view follows");
}

// One frame-loop run with the world not frozen: the physics step moves a
// walking monster into the wall column, which stops it.
TEST_F(CCollisionResolverTest, AWalkingMonsterStopsAtAWall)
{
    GameWindow window(320, 320);
    LoadMap("data/maps/arena16.xml");
    CPhysical* walker = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (physical->mCategory == PHYSICAL_MONSTER)
            walker = physical;
    ASSERT_NE(walker, nullptr);
    ASSERT_NEAR(walker->mPosition.x, 3.5f, 1e-4f);
    walker->mVelocity = sf::Vector2f(2.0f, 0.0f);
    CLogic::GetSingleton();
    CGame* game = CGame::GetSingleton();
    game->mFrozen = false;
    // The window's own events (a focus lost to another test's window would
    // freeze the world) stay out of it.
    game->SetHostFeedsInput(true);
    game->SetFrameTimeSource([] { return 0.1f; });
    // However the frame time is scaled, the walker gets to the wall...
    for (int frame = 0; frame < 5000 && walker->mPosition.x < 11.0f; ++frame)
        game->Update();
    ASSERT_GE(walker->mPosition.x, 11.0f);
    // ... and stays there, still walking into it.
    for (int frame = 0; frame < 100; ++frame)
        game->Update();
    // The wall column's left face is at x = 12.
    EXPECT_LT(walker->mPosition.x, 12.0f - walker->mRadius + 0.1f);
    EXPECT_NEAR(walker->mPosition.y, 12.5f, 0.05f);
    EXPECT_EQ(walker->mVelocity, sf::Vector2f(2.0f, 0.0f));
}

// Regions are updated once per step, so their half-second trigger time
// holds in normal play as in the frozen world.
TEST_F(CCollisionResolverTest, RegionsUpdateOncePerStep)
{
    LoadMap("data/maps/arena16.xml");
    auto* exit = dynamic_cast<CDynamicRegion*>(CPhysicalManager::GetSingleton()->FindPhysical(L"exit"));
    ASSERT_NE(exit, nullptr);
    CLogic* logic = CLogic::GetSingleton();
    CGame* game = CGame::GetSingleton();
    for (bool frozen : {true, false})
    {
        game->mFrozen = frozen;
        exit->mTriggerTimer = CDynamicRegion::kTriggerTime;
        logic->FrameStarted(0.1f);
        EXPECT_NEAR(exit->mTriggerTimer, 0.4f, 1e-5f) << (frozen ? "frozen" : "running");
    }
}
