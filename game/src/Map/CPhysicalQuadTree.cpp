/*
 * Files scene nodes into a fixed tree of nested boxes over the map, so that culling and searches
 * by place touch only the parts concerned. Insert puts a node into the smallest tree box that
 * holds it, MarkMoved notes what has moved, and Refile later moves the noted ones. Searches by
 * place climb from the leaf cells to the root, since a box that crosses a cell border is filed
 * higher up. Physicals belong to others and are at most marked dead here, while sprites, the nodes
 * without a physical, are deleted. Reset must build the tree before anything can be filed.
 */
#include "Map/CPhysicalQuadTree.h"

#include "Logic/CPhysical.h"
#include "Logic/PhysicalCategory.h"
#include "Map/SceneNode.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace
{
// Cells along one side of the deepest level. Cell numbers serve directly as rows and columns
// there, so this must stay equal to 1 << (kLevels - 1).
constexpr int kLeafCells = 8;

// The first node of a level.
constexpr int LevelStart(int level)
{
    // A level holds 4^level nodes, so those above it add up to (4^level - 1) / 3: levels 0 to 3
    // start at 0, 1, 5 and 21. A parent therefore comes before its children in the array, which
    // UpdateVisibility relies on.
    return ((1 << (2 * level)) - 1) / 3;
}

// Nodes lie row by row within their level: level 2, row 1, column 3 is 5 + 1 * 4 + 3 = 12.
constexpr int NodeIndex(int level, int row, int column)
{
    return LevelStart(level) + row * (1 << level) + column;
}

// Truncation toward zero that stays defined for any float (a position may be
// anything a script or an effect made of it).
int Trunc(float value)
{
    // std::clamp hands a NaN back unchanged and converting one to int is undefined, so this test
    // has to come first.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f));
}

// Edges count as inside, so a point on the border two boxes share lies in both.
bool Contains(const CPhysicalQuadTree::Box& box, const sf::Vector2f& point)
{
    return box.x0 <= point.x && point.x <= box.x1 && box.y0 <= point.y && point.y <= box.y1;
}

// The index in the category counts of a category: its bit length.
int CategoryEntry(uint32_t category)
{
    // Category 0 gives entry 0, 1 gives 1 and 4 gives 3. A value with several bits counts under
    // its highest alone: 6 gives 3 as well.
    return static_cast<int>(std::bit_width(category));
}

void DestroySpriteDisplayable(SceneNode* node)
{
    // The drawable manager reports a missing displayable itself; once it is
    // gone (the engine shutting down) the displayable just goes.
    if (CDrawableManager* drawables = CDrawableManager::GetSingletonIfExists())
        drawables->DestroyDrawable(node->mDisplayable);
    else
        delete node->mDisplayable;
    node->mDisplayable = nullptr;
}
} // namespace

CPhysicalQuadTree::~CPhysicalQuadTree()
{
    // Clear writes into the filed nodes and their physicals, so those must still exist when the
    // tree goes.
    Clear();
}

// Empties one tree node without lowering the category counts or the total; Clear zeroes those
// itself.
void CPhysicalQuadTree::ClearNode(Node& node)
{
    for (SceneNode* scene : node.moving)
    {
        // An index of -1 means filed nowhere: Remove and RefileNow then do nothing with the node,
        // and MarkMoved does not mark it.
        scene->mNodeIndex = -1;
        scene->mMoved = false;
        // Players live on across maps: they are only dropped.
        CPhysical* physical = scene->mPhysical.Get();
        // Killing only sets the flag; the object itself is not deleted here, so pointers to it
        // stay valid for now.
        if (physical && physical->mCategory != PHYSICAL_PLAYER)
            physical->mDead = true;
    }
    for (SceneNode* scene : node.statics)
    {
        scene->mNodeIndex = -1;
        scene->mMoved = false;
        if (CPhysical* physical = scene->mPhysical.Get())
            physical->mDead = true;
    }
    for (SceneNode* scene : node.sprites)
    {
        DestroySpriteDisplayable(scene);
        delete scene;
    }
    node.moving.clear();
    node.statics.clear();
    node.sprites.clear();
    ++mListsVersion;
}

void CPhysicalQuadTree::Clear()
{
    ++mListsVersion;
    for (Node& node : mNodes)
        ClearNode(node);
    mNodes.clear();
    mMarked.clear();
    mFiledCounts.fill(0);
    mCategoryCounts.fill(0);
    mDrawnCount = 0;
    mTotalCount = 0;
}

void CPhysicalQuadTree::Reset(int width, int height)
{
    Clear();
    mWidth = width;
    mHeight = height;
    // Cells per tile: a map 64 tiles wide gives 0.125, so x = 20 falls at 2.5, which is cell 2.
    mLeafScaleX = static_cast<float>(kLeafCells) / static_cast<float>(width);
    mLeafScaleY = static_cast<float>(kLeafCells) / static_cast<float>(height);

    mNodes.resize(kNodeCount);
    mNodes[0].index = 0;
    mNodes[0].parent = -1;
    mNodes[0].bounds = Box{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    // Levels are built from the top down because a child halves the bounds its parent already has.
    // The array has its full size by now, so the references into it stay valid.
    for (int level = 1; level < kLevels; ++level)
    {
        const int side = 1 << level;
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column)
            {
                Node& node = mNodes[static_cast<size_t>(NodeIndex(level, row, column))];
                node.index = NodeIndex(level, row, column);
                node.parent = NodeIndex(level - 1, row / 2, column / 2);
                Node& parent = mNodes[static_cast<size_t>(node.parent)];
                parent.hasChildren = true;
                const Box& outer = parent.bounds;
                const float mx = (outer.x0 + outer.x1) * 0.5f;
                const float my = (outer.y0 + outer.y1) * 0.5f;
                // Even columns take the left half and odd ones the right: under a root 64 wide,
                // columns 0 and 1 get 0 to 32 and 32 to 64.
                node.bounds.x0 = column % 2 == 0 ? outer.x0 : mx;
                node.bounds.x1 = column % 2 == 0 ? mx : outer.x1;
                node.bounds.y0 = row % 2 == 0 ? outer.y0 : my;
                node.bounds.y1 = row % 2 == 0 ? my : outer.y1;
            }
    }
}

// The box is in tiles. A physical's picture sets its size when it has one, and mBoxSize otherwise.
// A node with neither a physical nor a displayable gets an empty box at the origin.
CPhysicalQuadTree::Box CPhysicalQuadTree::GetBounds(const SceneNode* node) const
{
    sf::Vector2f centre;
    sf::Vector2f half;
    if (const CPhysical* physical = node->mPhysical.Get())
    {
        centre = physical->mPosition;
        if (physical->mDisplayable)
            half =
                sf::Vector2f(physical->mDisplayable->GetSizeX(), physical->mDisplayable->GetSizeY()) * 0.5f;
        else
            half = physical->mBoxSize * 0.5f;
    }
    else if (node->mDisplayable)
    {
        // A map sprite's size in tiles already holds its scale.
        centre = node->mDisplayable->mSprite.getPosition() / kTileSize;
        half = sf::Vector2f(node->mDisplayable->GetSizeX(), node->mDisplayable->GetSizeY()) * 0.5f;
    }
    return Box{centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

// Finds the deepest tree node that holds the whole box by comparing the leaf cells of its two
// opposite corners.
int CPhysicalQuadTree::NodeIndexFor(const SceneNode* node) const
{
    const Box box = GetBounds(node);
    // What sticks out of the map goes to the root, which is visible and searched wherever the view
    // or the search lies. A NaN fails these comparisons and goes on to Trunc, which makes it cell
    // 0.
    if (box.x1 > static_cast<float>(mWidth) || box.x0 < 0.0f || box.y1 > static_cast<float>(mHeight) ||
        box.y0 < 0.0f)
        return 0;
    const int a = Trunc(box.x0 * mLeafScaleX);
    const int b = Trunc(box.y0 * mLeafScaleY);
    const int c = Trunc(box.x1 * mLeafScaleX);
    const int d = Trunc(box.y1 * mLeafScaleY);
    int x = a ^ c;
    int y = b ^ d;
    int level = kLevels - 1;
    // Each shift climbs one level, until both corners fall into the same cell. On a map 64 wide, a
    // box from 22 to 26 spans cells 2 and 3: 2 ^ 3 = 1, one step, so level 2, column 1. A box from
    // 31 to 33 spans cells 3 and 4: 3 ^ 4 = 7, three steps, so the root.
    while (x + y > 0)
    {
        x >>= 1;
        y >>= 1;
        --level;
    }
    // Corner cells 8 apart: a box that reaches the right or bottom edge.
    if (level < 0)
        return 0;
    const int shift = kLevels - 1 - level;
    const int index = NodeIndex(level, b >> shift, a >> shift);
    return index < kNodeCount ? index : 0;
}

// The index must be valid; nothing is checked here. Sprites enter neither the category counts nor
// the marks.
void CPhysicalQuadTree::AddToNode(SceneNode* node, int index)
{
    Node& tree = mNodes[static_cast<size_t>(index)];
    ++mListsVersion;
    node->mNodeIndex = index;
    const CPhysical* physical = node->mPhysical.Get();
    if (!physical)
    {
        tree.sprites.push_back(node);
        return;
    }
    // The category is remembered as filed, because the physical's own may change later while the
    // list and the count still follow the old one.
    node->mFiledCategory = physical->mCategory;
    ++mFiledCounts[static_cast<size_t>(CategoryEntry(node->mFiledCategory))];
    if (node->mFiledCategory & PHYSICAL_MOVING)
        tree.moving.push_back(node);
    else
        tree.statics.push_back(node);
}

void CPhysicalQuadTree::TakeFromNode(SceneNode* node)
{
    Node& tree = mNodes[static_cast<size_t>(node->mNodeIndex)];
    std::vector<SceneNode*>& list = node->mFiledCategory & PHYSICAL_MOVING ? tree.moving : tree.statics;
    const auto found = std::find(list.begin(), list.end(), node);
    if (found == list.end())
        return;
    list.erase(found);
    LeaveNode(node);
}

// Does the bookkeeping of leaving but does not touch the list: the caller drops the entry.
// mTotalCount stays, as the node is about to be filed again.
void CPhysicalQuadTree::LeaveNode(SceneNode* node)
{
    ++mListsVersion;
    --mFiledCounts[static_cast<size_t>(CategoryEntry(node->mFiledCategory))];
    node->mNodeIndex = -1;
}

// Returns 1 when filed and 0 when there is no tree. It does not look for the node in the lists, so
// the caller must make sure it is not filed already, or it would be listed twice.
int CPhysicalQuadTree::Insert(SceneNode* node)
{
    const int index = NodeIndexFor(node);
    if (index < 0 || index >= static_cast<int>(mNodes.size()))
        return 0;
    AddToNode(node, index);
    ++mTotalCount;
    // A physical is filed before its creator has given it its category,
    // size and sprite: it is looked at again at the next Refile.
    node->mMoved = false;
    // MarkMoved skips a node whose flag is set, hence the reset just before.
    MarkMoved(node);
    return 1;
}

void CPhysicalQuadTree::MarkMoved(SceneNode* node)
{
    // The observer hears of each call for a node, also for sprites, unfiled nodes and those
    // already marked.
    if (mObserver && node)
        mObserver->SceneNodeMoved(node);
    if (!node || node->mMoved || node->mNodeIndex < 0 || !node->mPhysical.Get())
        return;
    // The flag also keeps a node from entering mMarked twice.
    node->mMoved = true;
    // Moving physicals are found by the walk over the moving lists.
    if (!(node->mFiledCategory & PHYSICAL_MOVING))
        Remember(node);
}

void CPhysicalQuadTree::Remember(SceneNode* node)
{
    mMarked.push_back(node);
}

// Takes a node out of the tree. With destroy, a physical is marked dead while a sprite is deleted
// together with its node, so the caller must not use that pointer afterwards.
void CPhysicalQuadTree::Remove(SceneNode* node, bool destroy)
{
    const int index = node->mNodeIndex;
    if (index < 0 || index >= static_cast<int>(mNodes.size()))
        return;
    Node& tree = mNodes[static_cast<size_t>(index)];
    if (node->mMoved)
    {
        // mMarked holds bare pointers: an entry left behind could be followed by the next Refile
        // after the node is gone. A marked moving node has no entry here, so finding none is
        // normal.
        if (const auto marked = std::find(mMarked.begin(), mMarked.end(), node); marked != mMarked.end())
            mMarked.erase(marked);
        node->mMoved = false;
    }
    for (std::vector<SceneNode*>* list : {&tree.moving, &tree.statics})
    {
        const auto found = std::find(list->begin(), list->end(), node);
        if (found == list->end())
            continue;
        if (destroy)
            if (CPhysical* physical = node->mPhysical.Get())
                physical->mDead = true;
        node->mNodeIndex = -1;
        list->erase(found);
        ++mListsVersion;
        --mFiledCounts[static_cast<size_t>(CategoryEntry(node->mFiledCategory))];
        --mTotalCount;
        return;
    }
    const auto found = std::find(tree.sprites.begin(), tree.sprites.end(), node);
    if (found == tree.sprites.end())
        return;
    tree.sprites.erase(found);
    ++mListsVersion;
    --mTotalCount;
    if (destroy)
    {
        DestroySpriteDisplayable(node);
        delete node;
    }
    else
        node->mNodeIndex = -1;
}

// A quick test that spares most of the work of NodeIndexFor. It is slightly more lenient: a box
// that just touches a middle line from the right may stay in the parent, where searches by place
// still look.
bool CPhysicalQuadTree::FitsNode(const SceneNode* node, const Node& tree) const
{
    const Box box = GetBounds(node);
    const Box& bounds = tree.bounds;
    if (box.x0 < bounds.x0 || box.x1 > bounds.x1 || box.y0 < bounds.y0 || box.y1 > bounds.y1)
        return false;
    if (!tree.hasChildren)
        return true;
    // A node with children keeps only what no child could hold.
    const float mx = (bounds.x0 + bounds.x1) * 0.5f;
    const float my = (bounds.y0 + bounds.y1) * 0.5f;
    // A box that touches neither middle line fits into one quarter and should sink to a child. In
    // bounds from 0 to 64, a box from 30 to 34 covers the middle at 32 and stays.
    return (box.x0 <= mx && mx <= box.x1) || (box.y0 <= my && my <= box.y1);
}

// Returns true when the node was filed anew. With dropsEntry the caller is walking the node's list
// and removes the entry itself; erasing it here would shift the list under that walk.
bool CPhysicalQuadTree::RefileNode(SceneNode* node, bool dropsEntry)
{
    const CPhysical* physical = node->mPhysical.Get();
    if (!physical)
        return false;
    const bool moving = (physical->mCategory & PHYSICAL_MOVING) != 0;
    if (moving == ((node->mFiledCategory & PHYSICAL_MOVING) != 0))
    {
        if (physical->mCategory != node->mFiledCategory)
        {
            // A change within the same kind keeps the list but moves the count from the old
            // category to the new one.
            --mFiledCounts[static_cast<size_t>(CategoryEntry(node->mFiledCategory))];
            node->mFiledCategory = physical->mCategory;
            ++mFiledCounts[static_cast<size_t>(CategoryEntry(node->mFiledCategory))];
        }
        if (FitsNode(node, mNodes[static_cast<size_t>(node->mNodeIndex)]))
            return false;
    }
    const int index = NodeIndexFor(node);
    // A physical given a category of the other kind moves to that list even
    // when it stays in its node.
    if (index == node->mNodeIndex && moving == ((node->mFiledCategory & PHYSICAL_MOVING) != 0))
        return false;
    if (dropsEntry)
        LeaveNode(node);
    else
        TakeFromNode(node);
    AddToNode(node, index);
    return true;
}

void CPhysicalQuadTree::Refile()
{
    // Non-moving physicals are looked at only when marked, so one whose category changes must be
    // marked for the tree to notice.
    for (SceneNode* node : mMarked)
    {
        node->mMoved = false;
        if (node->mNodeIndex >= 0)
            RefileNode(node);
    }
    mMarked.clear();

    for (Node& tree : mNodes)
    {
        // Those that leave a list are dropped in one pass, the rest keeping
        // their order: taken out one by one, a crowd's long list would shift
        // whole for every body that leaves it.
        std::vector<SceneNode*>& list = tree.moving;
        // Compacts the list in place. RefileNode cannot append to this same list meanwhile: a body
        // that stays moving and keeps its node is not filed anew, and one that turns static goes
        // to another list.
        size_t kept = 0;
        for (size_t j = 0; j < list.size(); ++j)
        {
            // Only what moved or changed its category since the last
            // Refile can have to leave its place.
            SceneNode* node = list[j];
            const CPhysical* physical = node->mPhysical.Get();
            if (node->mMoved || (physical && physical->mCategory != node->mFiledCategory))
            {
                node->mMoved = false;
                if (RefileNode(node, true))
                    continue;
            }
            list[kept++] = node;
        }
        list.resize(kept);
    }
    // HasCategory answers from this copy until the next Refile, whatever is filed or removed in
    // between.
    mCategoryCounts = mFiledCounts;
}

void CPhysicalQuadTree::SetNodeVisible(Node& node, bool visible)
{
    node.visible = visible;
    for (const std::vector<SceneNode*>* list : {&node.moving, &node.statics, &node.sprites})
        for (SceneNode* scene : *list)
        {
            if (CPhysical* physical = scene->mPhysical.Get(); physical && physical->mDisplayable)
                physical->mDisplayable->SetInView(visible);
            if (scene->mDisplayable)
                scene->mDisplayable->SetInView(visible);
        }
}

namespace
{
int SceneNodeCount(const CPhysicalQuadTree::Node& node)
{
    return static_cast<int>(node.moving.size() + node.statics.size() + node.sprites.size());
}
} // namespace

// The view is in tiles. Whole tree nodes are switched, so a thing filed in a large node counts as
// in view even when it stands outside; mDrawnCount counts these too.
void CPhysicalQuadTree::UpdateVisibility(const sf::FloatRect& view)
{
    if (mNodes.empty())
        return;
    // The root stays visible because it also holds what lies outside the map.
    SetNodeVisible(mNodes[0], true);
    mDrawnCount = SceneNodeCount(mNodes[0]);
    for (size_t i = 1; i < mNodes.size(); ++i)
    {
        Node& node = mNodes[i];
        const Box& b = node.bounds;
        // A positive-area overlap, as the library's rectangle test wants.
        const bool visible = mNodes[static_cast<size_t>(node.parent)].visible &&
                             sf::FloatRect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0).intersects(view);
        SetNodeVisible(node, visible);
        if (visible)
            mDrawnCount += SceneNodeCount(node);
    }
}

// Clamping sends points outside the map to the border cells, so the searches never index beyond a
// row or column.
int CPhysicalQuadTree::CellX(float x) const
{
    return std::clamp(Trunc(x * mLeafScaleX), 0, kLeafCells - 1);
}

int CPhysicalQuadTree::CellY(float y) const
{
    return std::clamp(Trunc(y * mLeafScaleY), 0, kLeafCells - 1);
}

// Returns the first hit, not the nearest: deeper nodes come first, then moving before static, then
// the latest filed.
SceneNode* CPhysicalQuadTree::FindPhysicalAt(const sf::Vector2f& point) const
{
    if (mNodes.empty())
        return nullptr;
    int column = CellX(point.x);
    int row = CellY(point.y);
    // Halving the cell gives the parent's: column 3 at the leaves becomes 1, then 0, then 0 at the
    // root. Boxes across a border are found on this way up.
    for (int level = kLevels - 1; level >= 0; --level, column /= 2, row /= 2)
    {
        const Node& node = mNodes[static_cast<size_t>(NodeIndex(level, row, column))];
        for (const std::vector<SceneNode*>* list : {&node.moving, &node.statics})
            for (auto it = list->rbegin(); it != list->rend(); ++it)
                if (Contains(GetBounds(*it), point))
                    return *it;
    }
    return nullptr;
}

SceneNode* CPhysicalQuadTree::FindSpriteAt(const sf::Vector2f& point) const
{
    if (mNodes.empty())
        return nullptr;
    SceneNode* nearest = nullptr;
    float nearestDistance = 0.0f;
    int column = CellX(point.x);
    int row = CellY(point.y);
    for (int level = kLevels - 1; level >= 0; --level, column /= 2, row /= 2)
    {
        const Node& node = mNodes[static_cast<size_t>(NodeIndex(level, row, column))];
        for (auto it = node.sprites.rbegin(); it != node.sprites.rend(); ++it)
        {
            SceneNode* scene = *it;
            if (!scene->mDisplayable || !Contains(GetBounds(scene), point))
                continue;
            const float distance =
                VectorLength(scene->mDisplayable->mSprite.getPosition() / kTileSize - point);
            // The nearest centre wins over all levels, and on a tie the one found first stays.
            if (!nearest || distance < nearestDistance)
            {
                nearest = scene;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

// Walks the whole tree, as a serial says nothing about the place. The member pointer picks which
// serial is compared.
SceneNode* CPhysicalQuadTree::FindPhysicalNode(int SceneNode::*serialMember, int serial) const
{
    // Serials start at 1; nodes that no descriptor made hold -1.
    if (serial < 1)
        return nullptr;
    for (const Node& node : mNodes)
        for (const std::vector<SceneNode*>* list : {&node.moving, &node.statics})
            for (SceneNode* scene : *list)
                if (scene->*serialMember == serial)
                    return scene;
    return nullptr;
}

SceneNode* CPhysicalQuadTree::FindObjectNode(int serial) const
{
    return FindPhysicalNode(&SceneNode::mObjectSerial, serial);
}

SceneNode* CPhysicalQuadTree::FindRegionNode(int serial) const
{
    return FindPhysicalNode(&SceneNode::mRegionSerial, serial);
}

SceneNode* CPhysicalQuadTree::FindSpriteNode(int serial) const
{
    if (serial < 1)
        return nullptr;
    for (const Node& node : mNodes)
        for (SceneNode* scene : node.sprites)
            if (scene->mSpriteSerial == serial)
                return scene;
    return nullptr;
}

// Collects the physicals of the mask that pass the test from the tree nodes over the given range.
// `from` must not exceed `to` on either axis. Each tree node is visited once, so there are no
// duplicates; those already marked dead but still filed are returned too.
template <typename Test>
void CPhysicalQuadTree::FindNear(const sf::Vector2f& from, const sf::Vector2f& to, uint32_t mask, Test test,
                                 std::vector<CPhysical*>& out) const
{
    out.clear();
    if (mNodes.empty())
        return;
    int cx0 = CellX(from.x);
    int cy0 = CellY(from.y);
    int cx1 = CellX(to.x);
    int cy1 = CellY(to.y);
    // The list is chosen by the filed kind but the mask is tested against the current category, so
    // a physical that has just changed kind may be missed until it is refiled.
    const bool searchMoving = (mask & PHYSICAL_MOVING) != 0;
    const bool searchStatic = (mask & PHYSICAL_NONMOVING) != 0;
    for (int level = kLevels - 1; level >= 0; --level)
    {
        for (int row = cy0; row <= cy1; ++row)
            for (int column = cx0; column <= cx1; ++column)
            {
                const Node& node = mNodes[static_cast<size_t>(NodeIndex(level, row, column))];
                for (const auto& [search, list] :
                     {std::pair{searchMoving, &node.moving}, std::pair{searchStatic, &node.statics}})
                {
                    if (!search)
                        continue;
                    for (const SceneNode* scene : *list)
                    {
                        CPhysical* physical = scene->mPhysical.Get();
                        if (physical && (physical->mCategory & mask) && test(*physical))
                            out.push_back(physical);
                    }
                }
            }
        // Shifting both ends gives the range one level up: cells 2 to 5 become 1 to 2, then 0 to
        // 1, then 0.
        cx0 >>= 1;
        cy0 >>= 1;
        cx1 >>= 1;
        cy1 >>= 1;
    }
}

// Circles that merely touch do not count: with radius 2, a physical of radius 0.5 is found at
// distance 2.4 but not at 2.5.
void CPhysicalQuadTree::FindInRadius(const sf::Vector2f& point, float radius, uint32_t mask,
                                     std::vector<CPhysical*>& out) const
{
    FindNear(
        point - sf::Vector2f(radius, radius), point + sf::Vector2f(radius, radius), mask,
        [&](const CPhysical& physical)
        { return VectorLength(physical.mPosition - point) < radius + physical.mRadius; },
        out);
}

void CPhysicalQuadTree::FindAlongSegment(const sf::Vector2f& a, const sf::Vector2f& b, float width,
                                         uint32_t mask, std::vector<CPhysical*>& out) const
{
    // The cell range is the segment's own box, not widened by the width.
    FindNear(
        sf::Vector2f(std::min(a.x, b.x), std::min(a.y, b.y)),
        sf::Vector2f(std::max(a.x, b.x), std::max(a.y, b.y)), mask,
        [&](const CPhysical& physical)
        { return DistancePointToSegment(a, b, physical.mPosition) < physical.mRadius + width; },
        out);
}

// Tests the mask bit by bit from the highest: 5 looks at entry 3, is reduced to 1, then looks at
// entry 1. An empty mask gives false.
bool CPhysicalQuadTree::HasCategory(uint32_t mask) const
{
    while (mask > 0)
    {
        const int entry = CategoryEntry(mask);
        if (mCategoryCounts[static_cast<size_t>(entry)] >= 1)
            return true;
        mask &= ~(1u << (entry - 1));
    }
    return false;
}

// The live count, unlike HasCategory's copy. Pass a single category: of several bits only the
// highest is looked up.
int CPhysicalQuadTree::GetFiledCount(uint32_t category) const
{
    return mFiledCounts[static_cast<size_t>(CategoryEntry(category))];
}

// Files one node by its present place and category without waiting for Refile. It changes the
// lists, so it must not be called while one of them is being walked. A mark stays set, and the
// next Refile looks at the node again.
void CPhysicalQuadTree::RefileNow(SceneNode* node)
{
    if (node && node->mNodeIndex >= 0)
        RefileNode(node);
}

// Without a tree `bounds` is left as it was, so the caller must heed the result.
bool CPhysicalQuadTree::GetRootBounds(Box& bounds) const
{
    if (mNodes.empty())
        return false;
    bounds = mNodes[0].bounds;
    return true;
}
