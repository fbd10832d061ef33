#include "Logic/CCollisionResolver.h"

#include "CGame.h"
#include "Logic/CBullet.h"
#include "Logic/CDetector.h"
#include "Logic/CDoor.h"
#include "Logic/CDynamicRegion.h"
#include "Logic/CItem.h"
#include "Logic/CObstacle.h"
#include "Logic/CPhysical.h"
#include "Logic/CSweepIndex.h"
#include "Logic/PhysicalCategory.h"
#include "Map/SceneNode.h"
#include "Rendering/CCamera.h"
#include "Utils/MathsFunc.h"
#include "Utils/Units.h"
#include "Utils/VectorPaths.h"

#include <SFML/Graphics/RenderWindow.hpp>

#if HV_X86_VECTORS
#include <immintrin.h>
#endif

#include <climits>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace
{
using Node = CPhysicalQuadTree::Node;
using List = std::vector<SceneNode*> Node::*;

// The physical of a list's entry, or null when the entry is gone (a
// reaction emptied the tree) or its physical is.
CPhysical* EntryAt(const std::vector<Node>& nodes, size_t node, List list, size_t index)
{
    if (node >= nodes.size())
        return nullptr;
    const std::vector<SceneNode*>& entries = nodes[node].*list;
    if (index >= entries.size())
        return nullptr;
    return entries[index]->mPhysical.Get();
}

size_t ListSize(const std::vector<Node>& nodes, size_t node, List list)
{
    return node < nodes.size() ? (nodes[node].*list).size() : 0;
}

// A walk of the sweep: one physical against a list of its node and then
// the same list of every ancestor, nearest first, each list from its last
// entry to its first, until the physical dies. It starts at a stage (0 the
// node itself, 1 its parent, ...), below a bound in the first list it looks
// at (the list's size when there is none).
struct Walk
{
    CPhysical* physical = nullptr;
    size_t node = 0;
    List list = &Node::moving;
    int stage = 0;
    size_t bound = SIZE_MAX;
};

// The walk as it was first written: every entry of every list.
void WalkEveryEntry(const std::vector<Node>& nodes, const Walk& walk)
{
    CPhysical* physical = walk.physical;
    size_t node = walk.node;
    for (int stage = 0; stage < walk.stage; ++stage)
    {
        const int parent = node < nodes.size() ? nodes[node].parent : -1;
        if (parent < 0)
            return;
        node = static_cast<size_t>(parent);
    }
    size_t bound = walk.bound;
    while (!physical->mDead)
    {
        for (size_t k = bound == SIZE_MAX ? ListSize(nodes, node, walk.list) : bound; k-- > 0;)
        {
            if (CPhysical* other = EntryAt(nodes, node, walk.list, k))
                CCollisionResolver::CollidePair(physical, other);
            if (physical->mDead)
                return;
        }
        bound = SIZE_MAX;
        const int parent = node < nodes.size() ? nodes[node].parent : -1;
        if (parent < 0)
            return;
        node = static_cast<size_t>(parent);
    }
}

// Told of every pair that touches; asked for every such pair, so kept where
// asking costs no guard of a first use.
CCollisionResolver::ContactObserver gObserver;

// How far a physical may be pushed before its walk asks the index again.
// Wider margins find more entries that stay apart, narrower ones make a
// walk through a crowd ask again more often. Bullets and detectors are not
// pushed by what they touch: their walks find only what touches them now,
// and ask again should anything move them after all.
constexpr float kPushedMargin = 0.35f;

float QueryMargin(const CPhysical& physical)
{
    return physical.mCategory == PHYSICAL_BULLET || physical.mCategory == PHYSICAL_DETECTOR ? 0.0f
                                                                                            : kPushedMargin;
}

// Whether a walk's physical, moved by `moved` since its last query with the
// margin, may now touch an entry that query left out.
bool BeyondMargin(const sf::Vector2f& moved, float margin)
{
    if (moved.x == 0.0f && moved.y == 0.0f)
        return false;
    return std::fabs(moved.x) >= margin || std::fabs(moved.y) >= margin;
}

// The physicals the walk will test are scattered in memory: they are asked
// for together, so that their fetches overlap.
void Prefetch(const CSweepIndex& index, const CPhysical& physical,
              std::span<const CSweepIndex::Candidate> candidates)
{
    for (const CSweepIndex::Candidate& candidate : candidates)
        if (!CSweepIndex::LiesApart(physical, candidate))
            index.Prefetch(candidate);
}

// The same walk through the index: only the entries that could touch the
// physical are tested, in the order the full walk meets them. Entries left
// out would have failed the first test of a pair, which changes nothing.
// When something else moves (a reaction's effect) or the physical is pushed
// beyond the margin, the rest of the walk is asked again; when the lists
// change under it (a reaction filed a new physical), the rest of the walk
// looks at every entry, as the full walk would from there.
void WalkIndexed(CPhysicalQuadTree& tree, CSweepIndex& index, const Walk& walk)
{
    const std::vector<Node>& nodes = tree.GetNodes();
    CPhysical* physical = walk.physical;
    if (!index.IsCurrent())
        index.Build(tree);
    if (!index.IsCurrent() || !CSweepIndex::CanQuery(*physical))
    {
        WalkEveryEntry(nodes, walk);
        return;
    }
    const bool moving = walk.list == &Node::moving;
    if (index.HasNone(moving))
        return;
    const int node = static_cast<int>(walk.node);
    const int bound = walk.bound == SIZE_MAX ? INT_MAX : static_cast<int>(walk.bound);
    const float margin = QueryMargin(*physical);
    std::span<const CSweepIndex::Candidate> candidates =
        index.Query(*physical, node, moving, walk.stage, bound, margin);
    Prefetch(index, *physical, candidates);
    sf::Vector2f origin = physical->mPosition;
    for (size_t c = 0; c < candidates.size();)
    {
        const CSweepIndex::Candidate candidate = candidates[c++];
        if (CSweepIndex::LiesApart(*physical, candidate))
            continue;
        if (c < candidates.size())
            index.PrefetchSceneNode(candidates[c]);
        index.WatchPair(physical, candidate.physical);
        CCollisionResolver::CollidePair(physical, candidate.physical);
        if (physical->mDead)
            return;
        if (!index.IsCurrent() || !CSweepIndex::CanQuery(*physical))
        {
            Walk rest = walk;
            rest.stage = candidate.stage;
            rest.bound = static_cast<size_t>(candidate.index);
            WalkEveryEntry(nodes, rest);
            return;
        }
        if (index.SawOtherChange() || BeyondMargin(physical->mPosition - origin, margin))
        {
            candidates = index.Query(*physical, node, moving, candidate.stage, candidate.index, margin);
            Prefetch(index, *physical, candidates);
            origin = physical->mPosition;
            c = 0;
        }
    }
}

bool IsActorCategory(uint32_t category)
{
    return (category & PHYSICAL_ACTORS) != 0;
}

bool IsMovingCategory(uint32_t category)
{
    return (category & PHYSICAL_MOVING) != 0;
}

// Whether the door lets things through now.
bool IsOpenDoor(CPhysical* physical)
{
    const CDoor* door = dynamic_cast<const CDoor*>(physical);
    return door && door->mState == CDoor::Open;
}

void BulletHits(CPhysical* bullet, CPhysical* other)
{
    if (CBullet* real = dynamic_cast<CBullet*>(bullet))
        real->OnHit(other);
}

// Whether the two shapes overlap; boxes whose extents overlap always do.
bool ShapesOverlap(const CPhysical& a, const CPhysical& b)
{
    if (a.mShape == 0 && b.mShape == 0)
    {
        const float radii = a.mRadius + b.mRadius;
        const sf::Vector2f d = a.mPosition - b.mPosition;
        return d.x * d.x + d.y * d.y < radii * radii;
    }
    if (a.mShape == 0)
        return CircleOverlapsBox(a.mPosition, a.mRadius, b.mPosition, b.mBoxSize);
    if (b.mShape == 0)
        return CircleOverlapsBox(b.mPosition, b.mRadius, a.mPosition, a.mBoxSize);
    return true;
}

// The speed, or a little when it is none or away: without a branch, as in
// a crowd whether one body heads for the other is as good as random.
float SomeSpeed(float speed)
{
#if HV_X86_VECTORS
    const __m128 value = _mm_set_ss(speed);
    const __m128 none = _mm_cmple_ss(value, _mm_setzero_ps());
    return _mm_cvtss_f32(_mm_or_ps(_mm_and_ps(none, _mm_set_ss(0.01f)), _mm_andnot_ps(none, value)));
#else
    return speed <= 0.0f ? 0.01f : speed;
#endif
}

// Clamps one coordinate between low + half and high - half by the rule:
// below the low limit first, else above the high one.
float Clamp(float value, float low, float high, float half)
{
    if (value < low + half)
        return low + half;
    if (value > high - half)
        return high - half;
    return value;
}
} // namespace

void CCollisionResolver::ResolveCollisions(CPhysicalQuadTree& tree, SweepMode mode)
{
    const std::vector<Node>& nodes = tree.GetNodes();
    CPhysicalQuadTree::Box bounds;
    if (!tree.GetRootBounds(bounds))
        return;

    // One thread runs the sweep; the index keeps its memory between steps.
    static CSweepIndex index;
    auto run = [&](const Walk& walk)
    {
        if (mode == SweepMode::EveryEntry)
            WalkEveryEntry(nodes, walk);
        else
            WalkIndexed(tree, index, walk);
    };
    // A walk of moving against moving looks at the entries walked before it
    // (those below it in its node, and those of every node before): the
    // rest are kept out of the index until their own walk is done.
    if (mode == SweepMode::Indexed)
        index.Build(tree, true);

    // The physical of a list's entry, from the index while it holds the
    // lists as they are.
    auto walkerAt = [&](size_t i, List list, size_t j)
    {
        if (mode == SweepMode::Indexed)
        {
            const int entry =
                index.EntryAt(static_cast<int>(i), list == &Node::moving, j, (nodes[i].*list)[j]);
            if (entry >= 0)
            {
                index.PrefetchAhead(entry);
                return index.PhysicalOf(entry);
            }
        }
        return EntryAt(nodes, i, list, j);
    };

    // Moving against moving: within a node, then against the ancestors.
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t j = 0; j < ListSize(nodes, i, &Node::moving); ++j)
        {
            CPhysical* physical = walkerAt(i, &Node::moving, j);
            if (physical && !physical->mDead)
                run(Walk{physical, i, &Node::moving, 0, j});
            if (mode == SweepMode::Indexed && j < ListSize(nodes, i, &Node::moving))
                index.LetIn(static_cast<int>(i), true, j, nodes[i].moving[j]);
        }
    if (mode == SweepMode::Indexed)
        index.LetAllIn();

    // Moving against static, and each moving physical kept in the map.
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        for (size_t j = 0; j < ListSize(nodes, i, &Node::moving); ++j)
        {
            CPhysical* physical = walkerAt(i, &Node::moving, j);
            if (!physical || physical->mDead)
                continue;
            run(Walk{physical, i, &Node::statics, 0, SIZE_MAX});
            KeepInMap(physical, bounds);
        }
        if (i == 0)
            continue;
        for (size_t j = 0; j < ListSize(nodes, i, &Node::statics); ++j)
        {
            CPhysical* physical = walkerAt(i, &Node::statics, j);
            if (physical && !physical->mDead)
                run(Walk{physical, i, &Node::moving, 1, SIZE_MAX});
        }
    }
    index.Release();
}

void CCollisionResolver::SetContactObserver(ContactObserver observer)
{
    gObserver = std::move(observer);
}

void CCollisionResolver::CollidePair(CPhysical* p, CPhysical* q)
{
    if (!p || !q || p == q)
        return;
    CPhysical* first = p;
    CPhysical* second = q;
    if (q->mCategory < p->mCategory)
        std::swap(first, second);
    // A physical on its way out touches nothing more in this sweep.
    if (first->mDead || second->mDead)
        return;
    if (!IsMovingCategory(first->mCategory))
        return;
    if (first->mCategory == PHYSICAL_BULLET &&
        (second->mCategory == PHYSICAL_BULLET || second->mCategory == PHYSICAL_ITEM))
        return;
    if (second->mCategory == PHYSICAL_HOOK)
        return;

    // Most pairs lie apart: their extents settle it before any shape's
    // test, which would reject them by the same comparison.
    const sf::Vector2f reach = CSweepIndex::HalfExtent(*first) + CSweepIndex::HalfExtent(*second);
    const float dx = std::fabs(first->mPosition.x - second->mPosition.x);
    const float dy = std::fabs(first->mPosition.y - second->mPosition.y);
    if (dx >= reach.x || dy >= reach.y)
        return;

    // A detector only needs to know that the shapes overlap, also when their
    // centres coincide and there is no way to push them apart.
    if (first->mCategory == PHYSICAL_DETECTOR)
    {
        if (ShapesOverlap(*first, *second))
        {
            if (gObserver)
                gObserver(*first, *second);
            ApplyContactRules(first, second);
        }
        return;
    }

    sf::Vector2f push;
    if (first->mShape == 0 && second->mShape == 0)
        push = CircleOverlapPush(first->mPosition, first->mRadius, second->mPosition, second->mRadius);
    else if (first->mShape != 0 && second->mShape == 0)
        push = ResolveCircleBoxOverlap(second->mPosition, second->mPrevPosition, second->mRadius,
                                       first->mPosition, first->mBoxSize);
    else if (first->mShape == 0)
        push = -ResolveCircleBoxOverlap(first->mPosition, first->mPrevPosition, first->mRadius,
                                        second->mPosition, second->mBoxSize);
    else
        push = ResolveBoxBoxOverlap(second->mPosition, second->mBoxSize, first->mPosition, first->mBoxSize);
    if (push.x == 0.0f && push.y == 0.0f)
        return;

    if (gObserver)
        gObserver(*first, *second);
    if (ApplyContactRules(first, second))
        PushApart(first, push, second);
}

bool CCollisionResolver::ApplyContactRules(CPhysical* first, CPhysical* second)
{
    const uint32_t a = first->mCategory;
    const uint32_t b = second->mCategory;
    // A dying actor neither blocks nor touches anything that moves.
    if (IsActorCategory(a) && IsMovingCategory(b) && first->IsDead())
        return false;
    if (IsActorCategory(b) && IsMovingCategory(a) && second->IsDead())
        return false;
    if (a == PHYSICAL_DETECTOR)
    {
        if (CDetector* detector = dynamic_cast<CDetector*>(first))
            detector->OnContact(second);
        return false;
    }
    if (IsActorCategory(a) && b == PHYSICAL_BULLET)
    {
        BulletHits(second, first);
        return false;
    }
    if (a == PHYSICAL_MONSTER && (b == PHYSICAL_LAIR || b == PHYSICAL_ITEM))
        return false;
    if (a == PHYSICAL_BULLET && (b == PHYSICAL_LAIR || b == PHYSICAL_WALL))
    {
        BulletHits(first, second);
        return false;
    }
    if (a == PHYSICAL_BULLET && b == PHYSICAL_DOOR)
    {
        if (!IsOpenDoor(second))
            BulletHits(first, second);
        return false;
    }
    if (a == PHYSICAL_PLAYER && b == PHYSICAL_ITEM)
    {
        if (CItem* item = dynamic_cast<CItem*>(second))
            item->Use(first);
        second->mDead = true;
        return false;
    }
    if (IsMovingCategory(a) && b == PHYSICAL_DOOR)
        return !IsOpenDoor(second);
    if (a == PHYSICAL_PLAYER && b == PHYSICAL_REGION)
    {
        if (CDynamicRegion* region = dynamic_cast<CDynamicRegion*>(second))
            region->OnPlayerContact();
        return false;
    }
    if (a == PHYSICAL_PLAYER)
        return true;
    if (b == PHYSICAL_REGION)
        return false;
    if (a == PHYSICAL_BULLET && b == PHYSICAL_OBSTACLE)
    {
        const CObstacle* obstacle = dynamic_cast<const CObstacle*>(second);
        if (!obstacle || !obstacle->mDestroyed)
            BulletHits(first, second);
        return false;
    }
    return true;
}

void CCollisionResolver::PushApart(CPhysical* first, const sf::Vector2f& push, CPhysical* second)
{
    if (!IsMovingCategory(second->mCategory))
    {
        first->SetPosition(first->mPosition - push);
        return;
    }
    const sf::Vector2f d = second->mPosition - first->mPosition;
    const float speedA = SomeSpeed(d.x * first->mVelocity.x + d.y * first->mVelocity.y);
    const float speedB = SomeSpeed(-d.x * second->mVelocity.x - d.y * second->mVelocity.y);
    const float total = speedA + speedB;
    first->SetPosition(first->mPosition - push * (speedA / total));
    second->SetPosition(second->mPosition + push * (speedB / total));
}

void CCollisionResolver::KeepInMap(CPhysical* physical, const CPhysicalQuadTree::Box& bounds)
{
    if (physical->mDead)
        return;
    const sf::Vector2f position = physical->mPosition;
    if (physical->mCategory == PHYSICAL_BULLET)
    {
        if (position.x < bounds.x0 || position.x > bounds.x1 || position.y < bounds.y0 ||
            position.y > bounds.y1)
        {
            if (CBullet* bullet = dynamic_cast<CBullet*>(physical))
                bullet->Explode();
            physical->mDead = true;
        }
        return;
    }
    if (physical->mCategory == PHYSICAL_DETECTOR)
        return;
    const float halfWidth = physical->mBoxSize.x * 0.5f;
    const float halfHeight = physical->mBoxSize.y * 0.5f;
    // Setting the same place again would only make the quadtree look again.
    const sf::Vector2f inside(Clamp(position.x, bounds.x0, bounds.x1, halfWidth),
                              Clamp(position.y, bounds.y0, bounds.y1, halfHeight));
    if (inside != position)
        physical->SetPosition(inside);
    if (physical->mCategory != PHYSICAL_PLAYER)
        return;
    const CCamera* camera = CCamera::GetSingletonIfExists();
    const sf::RenderWindow* window = CGame::GetSingleton()->mWindow;
    if (!camera || camera->mMode != CCamera::ModePlayers || !window)
        return;
    const sf::View& view = window->getView();
    const sf::Vector2f topLeft = (view.getCenter() - view.getSize() * 0.5f) / kTileSize;
    const sf::Vector2f bottomRight = (view.getCenter() + view.getSize() * 0.5f) / kTileSize;
    const sf::Vector2f inView(Clamp(physical->mPosition.x, topLeft.x, bottomRight.x, halfWidth),
                              Clamp(physical->mPosition.y, topLeft.y, bottomRight.y, halfHeight));
    if (inView != physical->mPosition)
        physical->SetPosition(inView);
}
