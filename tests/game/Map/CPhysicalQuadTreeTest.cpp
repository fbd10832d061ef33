#include "Map/CPhysicalQuadTree.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/SceneNode.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace
{
// The current map's tree over a 16 x 16 map: 2 tiles per leaf cell.
class CPhysicalQuadTreeTest : public testing::Test
{
protected:
    CPhysicalQuadTreeTest() { tree->Reset(16, 16); }

    // A physical of the category with a box of that size at (x, y), filed
    // where it belongs.
    CPhysical* Place(uint32_t category, float x, float y, float w = 1.0f, float h = 1.0f)
    {
        CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"");
        physical->mCategory = category;
        physical->SetBox(sf::Vector2f(w, h));
        physical->SetPosition(sf::Vector2f(x, y), true);
        tree->Refile();
        return physical;
    }

    // A map sprite's scene node with a displayable of that size (tiles) at
    // (x, y), owned by the tree from now on.
    SceneNode* PlaceSprite(float x, float y, float size)
    {
        SceneNode* node = new SceneNode();
        node->mDisplayable = CDrawableManager::GetSingleton()->CreateDisplayable(52);
        node->mDisplayable->SetPosition(x, y);
        node->mDisplayable->SetSize(size, size);
        node->mSpriteSerial = ++serial;
        EXPECT_EQ(tree->Insert(node), 1);
        return node;
    }

    static int IndexOf(const CPhysical* physical) { return physical->mSceneNode->mNodeIndex; }

    CPhysicalQuadTree* tree = Map::CMapManager::GetSingleton()->GetQuadTree();
    int serial = 0;
};
} // namespace

TEST_F(CPhysicalQuadTreeTest, NodesAreNumberedLevelByLevelWithQuarterBounds)
{
    const std::vector<CPhysicalQuadTree::Node>& nodes = tree->GetNodes();
    ASSERT_EQ(nodes.size(), 85u);
    EXPECT_EQ(nodes[0].parent, -1);
    EXPECT_EQ(nodes[4].parent, 0);
    EXPECT_EQ(nodes[5].parent, 1);
    EXPECT_EQ(nodes[20].parent, 4);
    EXPECT_EQ(nodes[84].parent, 20);
    EXPECT_TRUE(nodes[20].hasChildren);
    EXPECT_FALSE(nodes[21].hasChildren);
    const auto bounds = [&](int i)
    {
        const CPhysicalQuadTree::Box& b = nodes[static_cast<size_t>(i)].bounds;
        return std::vector<float>{b.x0, b.y0, b.x1, b.y1};
    };
    EXPECT_EQ(bounds(0), (std::vector<float>{0, 0, 16, 16}));
    EXPECT_EQ(bounds(2), (std::vector<float>{8, 0, 16, 8}));
    EXPECT_EQ(bounds(3), (std::vector<float>{0, 8, 8, 16}));
    EXPECT_EQ(bounds(39), (std::vector<float>{4, 4, 6, 6}));
    EXPECT_EQ(bounds(84), (std::vector<float>{14, 14, 16, 16}));
}

TEST_F(CPhysicalQuadTreeTest, ABoxGoesToTheSmallestNodeThatHoldsIt)
{
    struct Case
    {
        float x, y, w, h;
        int node;
    };
    const Case cases[] = {
        {4.5f, 4.5f, 1.0f, 1.0f, 39},   // inside leaf cell (2, 2): 21 + 2 * 8 + 2
        {4.0f, 1.0f, 0.2f, 0.2f, 1},    // 3.9 .. 4.1 crosses the leaf border at 4: level 1
        {2.0f, 0.6f, 0.2f, 0.2f, 5},    // 1.9 .. 2.1 crosses a level-3 border only: level 2
        {8.0f, 8.0f, 1.0f, 1.0f, 0},    // across the map's middle
        {15.0f, 15.0f, 1.0f, 1.0f, 84}, // the last leaf
        {15.5f, 4.5f, 1.0f, 1.0f, 0},   // right edge exactly at the map width
        {4.5f, 15.5f, 1.0f, 1.0f, 0},   // bottom edge exactly at the map height
        {16.5f, 4.5f, 1.0f, 1.0f, 0},   // outside to the right
        {0.4f, 4.5f, 1.0f, 1.0f, 0},    // reaches past the left edge
        {12.0f, 3.0f, 8.0f, 2.0f, 0},   // wider than the map's right half
        {12.0f, 3.0f, 2.0f, 2.0f, 2},   // 11 .. 13 x 2 .. 4: the top-right quarter
    };
    for (const Case& c : cases)
    {
        CPhysical* physical = Place(PHYSICAL_WALL, c.x, c.y, c.w, c.h);
        EXPECT_EQ(tree->NodeIndexFor(physical->mSceneNode.get()), c.node) << c.x << "," << c.y;
        EXPECT_EQ(IndexOf(physical), c.node) << c.x << "," << c.y;
    }
}

TEST_F(CPhysicalQuadTreeTest, TheMainSpriteSizeDecidesTheBoundsWhenThereIsOne)
{
    CPhysical* physical = Place(PHYSICAL_WALL, 4.5f, 4.5f, 1.0f, 1.0f);
    physical->CheckDisplayable();
    physical->mDisplayable->SetSize(3.0f, 1.0f);
    const CPhysicalQuadTree::Box box = tree->GetBounds(physical->mSceneNode.get());
    EXPECT_EQ(box.x0, 3.0f);
    EXPECT_EQ(box.x1, 6.0f);
    EXPECT_EQ(box.y0, 4.0f);
    EXPECT_EQ(box.y1, 5.0f);
}

TEST_F(CPhysicalQuadTreeTest, RefileMovesOnlyWhatLeftItsNodeAndCountsCategories)
{
    CPhysical* walker = Place(PHYSICAL_MONSTER, 4.5f, 4.5f);
    CPhysical* wall = Place(PHYSICAL_WALL, 12.5f, 12.5f);
    EXPECT_EQ(IndexOf(walker), 39);
    EXPECT_THAT(tree->GetNodes()[39].moving, ElementsAre(walker->mSceneNode.get()));
    EXPECT_THAT(tree->GetNodes()[75].statics, ElementsAre(wall->mSceneNode.get()));
    EXPECT_TRUE(tree->HasCategory(PHYSICAL_HOSTILES));
    EXPECT_TRUE(tree->HasCategory(PHYSICAL_WALL | PHYSICAL_PLAYER));
    EXPECT_FALSE(tree->HasCategory(PHYSICAL_PLAYER | PHYSICAL_DOOR));

    // Moving does not refile; the next Refile does.
    walker->SetPosition(sf::Vector2f(10.5f, 2.5f));
    EXPECT_EQ(IndexOf(walker), 39);
    tree->Refile();
    EXPECT_EQ(IndexOf(walker), 21 + 1 * 8 + 5);
    EXPECT_TRUE(tree->GetNodes()[39].moving.empty());
    EXPECT_EQ(tree->GetTotalCount(), 2);

    walker->mCategory = PHYSICAL_PLAYER;
    EXPECT_FALSE(tree->HasCategory(PHYSICAL_PLAYER));
    tree->Refile();
    EXPECT_TRUE(tree->HasCategory(PHYSICAL_PLAYER));
    EXPECT_FALSE(tree->HasCategory(PHYSICAL_HOSTILES));
}

// Several leave one list in one Refile: those that stay keep their order,
// and those that leave come to their new lists in the order they left.
TEST_F(CPhysicalQuadTreeTest, ThoseLeavingAListGoInItsOrderAndTheRestKeepTheirs)
{
    std::vector<CPhysical*> walkers;
    for (int k = 0; k < 6; ++k)
        walkers.push_back(Place(PHYSICAL_MONSTER, 4.2f + 0.3f * static_cast<float>(k), 5.0f, 0.2f, 0.2f));
    std::vector<SceneNode*> nodes;
    for (const CPhysical* walker : walkers)
        nodes.push_back(walker->mSceneNode.get());
    ASSERT_THAT(tree->GetNodes()[39].moving,
                ElementsAre(nodes[0], nodes[1], nodes[2], nodes[3], nodes[4], nodes[5]));

    for (int k : {1, 3, 4})
        walkers[static_cast<size_t>(k)]->SetPosition(
            sf::Vector2f(10.5f + 0.2f * static_cast<float>(k), 2.5f));
    walkers[2]->SetPosition(sf::Vector2f(4.25f, 4.3f));
    walkers[5]->mCategory = PHYSICAL_WALL;
    tree->Refile();

    EXPECT_THAT(tree->GetNodes()[39].moving, ElementsAre(nodes[0], nodes[2]));
    EXPECT_THAT(tree->GetNodes()[39].statics, ElementsAre(nodes[5]));
    EXPECT_THAT(tree->GetNodes()[34].moving, ElementsAre(nodes[1], nodes[3], nodes[4]));
    EXPECT_EQ(tree->GetFiledCount(PHYSICAL_MONSTER), 5);
    EXPECT_EQ(tree->GetFiledCount(PHYSICAL_WALL), 1);
    EXPECT_EQ(tree->GetTotalCount(), 6);
}

// Still physicals are looked at again only when their bounds change: each
// way of changing them refiles the wall at the next Refile, and not before.
TEST_F(CPhysicalQuadTreeTest, AStillPhysicalIsRefiledWhenItsBoundsChange)
{
    struct Case
    {
        const char* name;
        std::function<void(CPhysical&)> change;
        int node;
    };
    const Case cases[] = {
        {"moved", [](CPhysical& p) { p.SetPosition(sf::Vector2f(12.5f, 12.5f)); }, 21 + 6 * 8 + 6},
        // Past the map's left edge.
        {"a bigger box", [](CPhysical& p) { p.SetBox(sf::Vector2f(9.0f, 9.0f)); }, 0},
        // 2.3 .. 5.3 crosses the quarter border at 4.
        {"a bigger circle", [](CPhysical& p) { p.SetRadius(1.5f); }, 1},
        // Without a sprite the 0.2 box counts; with one, its 1 x 1 tile, 3.3 .. 4.3.
        {"a sprite", [](CPhysical& p) { p.CheckDisplayable(); }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CPhysical* wall = Place(PHYSICAL_WALL, 3.8f, 3.8f, 0.2f, 0.2f);
        ASSERT_EQ(IndexOf(wall), 21 + 1 * 8 + 1);
        c.change(*wall);
        EXPECT_EQ(IndexOf(wall), 21 + 1 * 8 + 1);
        tree->Refile();
        EXPECT_EQ(IndexOf(wall), c.node);
        EXPECT_EQ(tree->NodeIndexFor(wall->mSceneNode.get()), c.node);
        const std::vector<SceneNode*>& statics = tree->GetNodes()[static_cast<size_t>(c.node)].statics;
        EXPECT_EQ(std::count(statics.begin(), statics.end(), wall->mSceneNode.get()), 1);
        wall->Kill();
        CPhysicalManager::GetSingleton()->FrameStarted(0.0f);
    }
    EXPECT_EQ(tree->GetTotalCount(), 0);
}

// A still physical that dies with its change not yet looked at leaves the
// tree and the category counts.
TEST_F(CPhysicalQuadTreeTest, APhysicalMarkedAsMovedThatDiesLeavesNothingBehind)
{
    CPhysical* wall = Place(PHYSICAL_WALL, 4.5f, 4.5f);
    CPhysical* door = Place(PHYSICAL_DOOR, 12.5f, 4.5f);
    EXPECT_TRUE(tree->HasCategory(PHYSICAL_WALL));
    wall->SetPosition(sf::Vector2f(4.5f, 12.5f));
    wall->Kill();
    CPhysicalManager::GetSingleton()->FrameStarted(0.0f);
    // The counts stand as they were at the last Refile.
    EXPECT_TRUE(tree->HasCategory(PHYSICAL_WALL));
    tree->Refile();
    EXPECT_FALSE(tree->HasCategory(PHYSICAL_WALL));
    EXPECT_TRUE(tree->HasCategory(PHYSICAL_DOOR));
    EXPECT_EQ(tree->GetTotalCount(), 1);
    EXPECT_EQ(IndexOf(door), 21 + 2 * 8 + 6);
    for (const CPhysicalQuadTree::Node& node : tree->GetNodes())
        for (const SceneNode* scene : node.statics)
            EXPECT_EQ(scene, door->mSceneNode.get()) << "node " << node.index;
}

// Creators give a physical its category after it has been filed (as a
// static one, category 0) at the root; a monster whose place is the root
// must still be found and collide as a moving physical.
TEST_F(CPhysicalQuadTreeTest, APhysicalGoesToItsCategorysListAtTheNextRefileEvenWhenItStays)
{
    CPhysical* monster = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"");
    monster->SetPosition(sf::Vector2f(8.0f, 8.0f));
    ASSERT_EQ(IndexOf(monster), 0);
    monster->mCategory = PHYSICAL_MONSTER;
    EXPECT_THAT(tree->GetNodes()[0].statics, ElementsAre(monster->mSceneNode.get()));
    tree->Refile();
    EXPECT_EQ(IndexOf(monster), 0);
    EXPECT_TRUE(tree->GetNodes()[0].statics.empty());
    EXPECT_THAT(tree->GetNodes()[0].moving, ElementsAre(monster->mSceneNode.get()));
    std::vector<CPhysical*> found;
    tree->FindInRadius(sf::Vector2f(8.0f, 8.0f), 0.1f, PHYSICAL_MONSTER, found);
    EXPECT_THAT(found, ElementsAre(monster));

    // And back, should it become a wall.
    monster->mCategory = PHYSICAL_WALL;
    tree->Refile();
    EXPECT_THAT(tree->GetNodes()[0].statics, ElementsAre(monster->mSceneNode.get()));
    EXPECT_TRUE(tree->GetNodes()[0].moving.empty());
    EXPECT_EQ(tree->GetTotalCount(), 1);
}

TEST_F(CPhysicalQuadTreeTest, PicksPreferTheDeepestNodeThenMovingThenTheLastFiled)
{
    const sf::Vector2f point(4.5f, 4.5f);
    CPhysical* big = Place(PHYSICAL_WALL, 4.0f, 4.0f, 6.0f, 6.0f);
    CPhysical* first = Place(PHYSICAL_WALL, 4.5f, 4.5f);
    EXPECT_EQ(tree->FindPhysicalAt(point), first->mSceneNode.get());
    CPhysical* second = Place(PHYSICAL_WALL, 4.6f, 4.6f);
    EXPECT_EQ(tree->FindPhysicalAt(point), second->mSceneNode.get());
    CPhysical* monster = Place(PHYSICAL_MONSTER, 4.6f, 4.6f);
    CPhysical* later = Place(PHYSICAL_WALL, 4.5f, 4.6f);
    ASSERT_EQ(IndexOf(monster), 39);
    ASSERT_EQ(IndexOf(later), 39);
    EXPECT_EQ(tree->FindPhysicalAt(point), monster->mSceneNode.get());

    // Outside the small ones only the big one in an upper node holds it.
    EXPECT_EQ(tree->FindPhysicalAt(sf::Vector2f(2.0f, 6.5f)), big->mSceneNode.get());
    EXPECT_EQ(tree->FindPhysicalAt(sf::Vector2f(12.0f, 12.0f)), nullptr);
    // Points off the map look in the nearest edge cell and its ancestors.
    EXPECT_EQ(tree->FindPhysicalAt(sf::Vector2f(-3.0f, -3.0f)), nullptr);
}

TEST_F(CPhysicalQuadTreeTest, RadiusQueriesFindByDistanceAndMask)
{
    CPhysical* near = Place(PHYSICAL_MONSTER, 4.5f, 4.5f);
    CPhysical* touching = Place(PHYSICAL_MONSTER, 6.4f, 4.5f); // 1.9 away, radius 0.707
    CPhysical* distant = Place(PHYSICAL_MONSTER, 7.5f, 4.5f);  // 3.0 away
    CPhysical* wall = Place(PHYSICAL_WALL, 4.5f, 5.5f);
    CPhysical* trap = Place(PHYSICAL_TRAP, 4.5f, 3.5f);
    CPhysical* region = Place(PHYSICAL_REGION, 5.0f, 4.5f, 4.0f, 4.0f);
    std::vector<CPhysical*> found;

    tree->FindInRadius(sf::Vector2f(4.5f, 4.5f), 1.5f, PHYSICAL_MONSTER, found);
    EXPECT_THAT(found, UnorderedElementsAre(near, touching));
    tree->FindInRadius(sf::Vector2f(4.5f, 4.5f), 1.5f, PHYSICAL_MONSTER | PHYSICAL_WALL, found);
    EXPECT_THAT(found, UnorderedElementsAre(near, touching, wall));

    // Traps and regions are in the static lists, searched only for masks that
    // touch the nonmoving group.
    tree->FindInRadius(sf::Vector2f(4.5f, 4.5f), 1.5f, PHYSICAL_REGION, found);
    EXPECT_TRUE(found.empty());
    tree->FindInRadius(sf::Vector2f(4.5f, 4.5f), 1.5f, PHYSICAL_TRAP | PHYSICAL_REGION | PHYSICAL_WALL,
                       found);
    EXPECT_THAT(found, UnorderedElementsAre(wall, trap, region));

    // The deepest cells come first: the region sits in an upper node.
    tree->FindInRadius(sf::Vector2f(4.5f, 4.5f), 0.1f, PHYSICAL_REGION | PHYSICAL_MONSTER | PHYSICAL_WALL,
                       found);
    EXPECT_THAT(found, ElementsAre(near, region));
    tree->FindInRadius(sf::Vector2f(7.5f, 4.5f), 0.1f, PHYSICAL_MONSTER, found);
    EXPECT_THAT(found, ElementsAre(distant));
}

TEST_F(CPhysicalQuadTreeTest, SegmentQueriesFindAlongTheLineAndChangeNothing)
{
    CPhysical* onLine = Place(PHYSICAL_MONSTER, 6.0f, 2.2f);
    CPhysical* beside = Place(PHYSICAL_PLAYER, 9.0f, 3.4f);   // 1.4 away, radius 0.707 + width 0.75
    CPhysical* farAway = Place(PHYSICAL_MONSTER, 9.0f, 5.0f); // 3 away
    CPhysical* wall = Place(PHYSICAL_WALL, 3.0f, 2.5f);
    std::vector<sf::Color> colours;
    for (CPhysical* physical : {onLine, beside, farAway, wall})
    {
        physical->CheckDisplayable();
        physical->SetColor(0.2f, 0.4f, 0.6f, 1.0f);
        colours.push_back(physical->mDisplayable->mSprite.getColor());
    }
    std::vector<CPhysical*> found;
    tree->FindAlongSegment(sf::Vector2f(2.0f, 2.0f), sf::Vector2f(12.0f, 2.0f), 0.75f,
                           PHYSICAL_MONSTER | PHYSICAL_PLAYER | PHYSICAL_WALL, found);
    EXPECT_THAT(found, UnorderedElementsAre(onLine, beside, wall));

    tree->FindAlongSegment(sf::Vector2f(2.0f, 2.0f), sf::Vector2f(12.0f, 2.0f), 0.75f, PHYSICAL_PLAYER,
                           found);
    EXPECT_THAT(found, ElementsAre(beside));

    // A query leaves what it finds as it was.
    size_t i = 0;
    for (CPhysical* physical : {onLine, beside, farAway, wall})
    {
        EXPECT_EQ(physical->mColor, (std::array<float, 4>{0.2f, 0.4f, 0.6f, 1.0f}));
        EXPECT_EQ(physical->mDisplayable->mSprite.getColor(), colours[i++]);
    }
}

TEST_F(CPhysicalQuadTreeTest, TheViewCullsTheSpritesOfNodesItDoesNotTouch)
{
    CPhysical* inView = Place(PHYSICAL_MONSTER, 2.5f, 2.5f);
    CPhysical* outOfView = Place(PHYSICAL_MONSTER, 12.5f, 12.5f);
    CPhysical* root = Place(PHYSICAL_WALL, 8.0f, 8.0f);
    SceneNode* sprite = PlaceSprite(13.0f, 2.0f, 1.0f);
    for (CPhysical* physical : {inView, outOfView, root})
    {
        physical->mHasShadow = true;
        physical->CheckDisplayable();
    }

    tree->UpdateVisibility(sf::FloatRect(0.0f, 0.0f, 8.0f, 6.0f));
    EXPECT_TRUE(inView->mDisplayable->IsInView());
    EXPECT_FALSE(outOfView->mDisplayable->IsInView());
    EXPECT_TRUE(outOfView->mShadow->IsInView());
    EXPECT_TRUE(root->mDisplayable->IsInView());
    EXPECT_FALSE(sprite->mDisplayable->IsInView());
    EXPECT_TRUE(tree->GetNodes()[1].visible);
    // Touching the node's edge is no overlap.
    EXPECT_FALSE(tree->GetNodes()[2].visible);
    EXPECT_EQ(tree->GetDrawnCount(), 2);

    tree->UpdateVisibility(sf::FloatRect(10.0f, 0.0f, 6.0f, 16.0f));
    EXPECT_FALSE(inView->mDisplayable->IsInView());
    EXPECT_TRUE(outOfView->mDisplayable->IsInView());
    EXPECT_TRUE(sprite->mDisplayable->IsInView());
    EXPECT_EQ(tree->GetDrawnCount(), 3);
}

TEST_F(CPhysicalQuadTreeTest, SpritesArePickedByTheNearestCentreAndDestroyedWithTheirNode)
{
    SceneNode* wide = PlaceSprite(5.0f, 5.0f, 3.0f);
    SceneNode* small = PlaceSprite(4.0f, 4.5f, 1.0f);
    EXPECT_EQ(tree->FindSpriteAt(sf::Vector2f(4.2f, 4.5f)), small);
    EXPECT_EQ(tree->FindSpriteAt(sf::Vector2f(5.5f, 5.5f)), wide);
    EXPECT_EQ(tree->FindPhysicalAt(sf::Vector2f(5.5f, 5.5f)), nullptr);

    CSafePtrNode<SceneNode> held(small);
    tree->Remove(small, true);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_EQ(tree->GetTotalCount(), 1);
    EXPECT_TRUE(CDrawableManager::GetSingleton()->GetLayer(52).size() == 1);

    tree->Remove(wide, false);
    EXPECT_EQ(wide->mNodeIndex, -1);
    EXPECT_EQ(tree->FindSpriteAt(sf::Vector2f(5.5f, 5.5f)), nullptr);
    // Not in the tree any more: a second removal changes nothing.
    tree->Remove(wide, true);
    EXPECT_EQ(tree->GetTotalCount(), 0);
    CDrawableManager::GetSingleton()->DestroyDrawable(wide->mDisplayable);
    delete wide;
}

TEST_F(CPhysicalQuadTreeTest, ClearingKillsEverythingButThePlayersAndEmptiesTheTree)
{
    CPhysical* player = Place(PHYSICAL_PLAYER, 4.5f, 4.5f);
    CPhysical* monster = Place(PHYSICAL_MONSTER, 5.5f, 4.5f);
    CPhysical* wall = Place(PHYSICAL_WALL, 6.5f, 4.5f);
    PlaceSprite(3.0f, 3.0f, 1.0f);
    tree->Clear();
    EXPECT_TRUE(tree->GetNodes().empty());
    EXPECT_EQ(tree->GetTotalCount(), 0);
    EXPECT_FALSE(player->mDead);
    EXPECT_TRUE(monster->mDead);
    EXPECT_TRUE(wall->mDead);
    EXPECT_EQ(player->mSceneNode->mNodeIndex, -1);
    EXPECT_TRUE(CDrawableManager::GetSingleton()->GetLayer(52).empty());

    // Nothing is filed or found without nodes.
    EXPECT_EQ(tree->Insert(player->mSceneNode.get()), 0);
    EXPECT_EQ(tree->FindPhysicalAt(sf::Vector2f(4.5f, 4.5f)), nullptr);
    std::vector<CPhysical*> found{player};
    tree->FindInRadius(sf::Vector2f(4.5f, 4.5f), 10.0f, 0x1FFF, found);
    EXPECT_TRUE(found.empty());

    // The players are filed again into the next map.
    tree->Reset(8, 8);
    EXPECT_EQ(tree->Insert(player->mSceneNode.get()), 1);
    EXPECT_EQ(tree->FindPhysicalAt(sf::Vector2f(4.5f, 4.5f)), player->mSceneNode.get());
}

// Positions come from scripts and effects too; any float is filed and
// queried without harm.
TEST_F(CPhysicalQuadTreeTest, PositionsThatAreNoNumbersOrHugeAreFiledAndQueriedSafely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CPhysical* lost = Place(PHYSICAL_MONSTER, nan, nan);
    CPhysical* far = Place(PHYSICAL_MONSTER, 1.0e30f, -1.0e30f);
    EXPECT_GE(IndexOf(lost), 0);
    EXPECT_EQ(IndexOf(far), 0);
    std::vector<CPhysical*> found;
    tree->FindInRadius(sf::Vector2f(nan, 1.0e38f), 1.0e38f, PHYSICAL_MONSTER, found);
    tree->FindAlongSegment(sf::Vector2f(-1.0e38f, nan), sf::Vector2f(1.0e38f, 0.0f), 1.0f, PHYSICAL_MONSTER,
                           found);
    EXPECT_EQ(tree->FindPhysicalAt(sf::Vector2f(nan, nan)), nullptr);
    EXPECT_EQ(tree->GetTotalCount(), 2);
}
