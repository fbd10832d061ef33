#ifndef CSWEEPINDEX_H
#define CSWEEPINDEX_H

#include "Logic/CPhysical.h"
#include "Logic/CSweepGrid.h"
#include "Map/CPhysicalQuadTree.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct SceneNode;

// The collision sweep's broad phase: every physical of the quadtree's
// moving and static lists, found by where it is now. A walk of the sweep
// (a physical against the lists of its node and its ancestors) asks it for
// the entries that could touch the physical, in the order the walk meets
// them, instead of looking at every entry. It follows every move the sweep
// makes while it runs (it is the tree's observer), and knows when the
// lists changed under it, after which it has to be built again.
class CSweepIndex : public ISceneNodeObserver
{
public:
    // An entry a walk has to test: its stage (0 for the walk's own node, 1
    // for the parent, ...), its place in that node's list, and its centre
    // and half extents as the query found them.
    struct Candidate
    {
        int stage = 0;
        int index = 0;
        CPhysical* physical = nullptr;
        sf::Vector2f position;
        sf::Vector2f half;
        // Its entry in the index.
        int entry = -1;
    };

    CSweepIndex() = default;
    ~CSweepIndex() override;
    CSweepIndex(const CSweepIndex&) = delete;
    CSweepIndex& operator=(const CSweepIndex&) = delete;

    // Files every physical of the tree's lists and starts observing it.
    // With `holdMoving`, the entries of the moving lists are found by no
    // query until they are let in, one by one or all at once.
    void Build(CPhysicalQuadTree& tree, bool holdMoving = false);
    // Lets in the entry of the given place in a node's list, filed for
    // `sceneNode`.
    void LetIn(int node, bool moving, size_t index, const SceneNode* sceneNode);
    void LetAllIn();

    // The entry of the given place in a node's moving (or static) list, while
    // the lists are as the index was built with and `sceneNode` is still the
    // one there; -1 otherwise. Entries of one list lie side by side, in the
    // list's order, so a walk down a list reads them in a row.
    int EntryAt(int node, bool moving, size_t index, const SceneNode* sceneNode) const
    {
        if (!IsCurrent())
            return -1;
        const size_t id =
            static_cast<size_t>(mListStarts[static_cast<size_t>(node) * 2 + (moving ? 1 : 0)]) + index;
        if (id >= mEntries.size() || mEntries[id].sceneNode != sceneNode)
            return -1;
        return static_cast<int>(id);
    }
    // Asks early for the physical a few entries on from a walker's, and for
    // what its moves read.
    void PrefetchAhead(int entry) const
    {
        const size_t id = static_cast<size_t>(entry) + kLookAhead;
        if (id >= mEntries.size())
            return;
        const Entry& ahead = mEntries[id];
        // What a walk reads of its physical (from whether it is dead to its
        // scene node) spans two lines wherever the object starts.
        if (CPhysical* physical = ahead.box.physical)
        {
            __builtin_prefetch(&physical->mDead);
            __builtin_prefetch(&physical->mSceneNode);
        }
        __builtin_prefetch(ahead.sceneNode);
    }
    CPhysical* PhysicalOf(int entry) const { return mEntries[static_cast<size_t>(entry)].box.physical; }
    // Asks early for what a push of the candidate reads: its physical and
    // its entry (which holds its place in the grid).
    void Prefetch(const Candidate& candidate) const
    {
        __builtin_prefetch(candidate.physical);
        if (candidate.entry >= 0)
            __builtin_prefetch(&mEntries[static_cast<size_t>(candidate.entry)]);
    }
    // Asks early for the candidate's scene node, once its entry is near.
    void PrefetchSceneNode(const Candidate& candidate) const
    {
        if (candidate.entry >= 0)
            __builtin_prefetch(mEntries[static_cast<size_t>(candidate.entry)].sceneNode);
    }
    // Stops observing; the entries are forgotten.
    void Release();
    // Whether every entry still sits in the list and place it was built
    // with, and every physical in the cells its place and size give.
    bool IsCurrent() const { return mTree && !mStale && mTree->GetListsVersion() == mListsVersion; }
    // Whether the index can answer for this physical (a position or size
    // that is not finite may touch anything).
    static bool CanQuery(const CPhysical& physical)
    {
        return IsFinite(physical.mPosition) && IsFinite(HalfExtent(physical));
    }
    // x - x is exactly 0 for every finite x, and NaN for an infinity or NaN:
    // one test for both coordinates, asked after every pair a walk tests.
    static bool IsFinite(const sf::Vector2f& v) { return (v.x - v.x) + (v.y - v.y) == 0.0f; }
    // Whether the physical's extents and the candidate's, as found, lie
    // apart: the pair's first test rejects it, unless the candidate moved
    // since (which the walk learns from SawOtherChange).
    static bool LiesApart(const CPhysical& physical, const Candidate& candidate)
    {
        // The same sums and differences as the pair's test, in either order.
        const sf::Vector2f reach = HalfExtent(physical) + candidate.half;
        return std::fabs(physical.mPosition.x - candidate.position.x) >= reach.x ||
               std::fabs(physical.mPosition.y - candidate.position.y) >= reach.y;
    }
    // Half the width and height the pair's first test gives the shape.
    static sf::Vector2f HalfExtent(const CPhysical& physical)
    {
        if (physical.mShape == 0)
            return sf::Vector2f(physical.mRadius, physical.mRadius);
        return physical.mBoxSize * 0.5f;
    }

    // The entries of the moving (or static) lists of the nodes from `node`
    // up to the root, from stage `firstStage` on, whose shapes' extents
    // reach within `margin` of the physical's; in the first stage only the
    // entries below `bound`. Sorted as the walk meets them: by stage, then
    // from the last entry of a list to the first. They stay as found until
    // the next query.
    std::span<const Candidate> Query(const CPhysical& physical, int node, bool moving, int firstStage,
                                     int bound, float margin) const;

    // Whether no entry of the moving (or static) lists is filed but held:
    // a walk over those lists finds nothing to test.
    bool HasNone(bool moving) const;

    // The pair under test: moves of these two are expected; a move of any
    // other physical, or a change of size, is noted.
    void WatchPair(const CPhysical* first, const CPhysical* second);
    bool SawOtherChange() const { return mOtherChange; }

    void SceneNodeMoved(SceneNode* node) override;

private:
    // An entry: its box (centre, half extents, node, order, physical) and
    // its place in the grid that files it, kept here by that grid, so that a
    // push of a random body reads one line of the index, not two.
    struct alignas(64) Entry : CSweepGrid::Place
    {
        // The tier of cells it is filed in; -1: the spill list, looked at by
        // every query.
        int8_t tier = -1;
        bool moving = false;
        // Not yet let in: no query finds it.
        bool waiting = false;
        const SceneNode* sceneNode = nullptr;
    };
    static_assert(sizeof(Entry) == 64, "an entry and its place take one line");
    // The entry filed for the scene node in this build; -1 when none is.
    int EntryOf(const SceneNode* node) const;
    // Files the entry in the tier or spill its size needs.
    void File(int id);
    void LetIn(int id);

    static constexpr int kTiers = 2;
    // Two kinds (static, moving), each with its tiers.
    CSweepGrid& GridOf(bool moving, int tier) { return mGrids[moving ? 1 : 0][static_cast<size_t>(tier)]; }
    const CSweepGrid& GridOf(bool moving, int tier) const
    {
        return mGrids[moving ? 1 : 0][static_cast<size_t>(tier)];
    }
    // The tier the entry's present size belongs in.
    int TierOf(const Entry& entry) const;
    void Unfile(int id);
    // The candidate of a box found by a walk from a node of this level.
    void PlaceCandidate(const CSweepGrid::Box& box, int level, bool moving, Candidate& candidate) const;

    CPhysicalQuadTree* mTree = nullptr;
    uint64_t mListsVersion = 0;
    bool mStale = true;
    uint32_t mStamp = 0;
    std::vector<Entry> mEntries;
    std::array<std::array<CSweepGrid, kTiers>, 2> mGrids;
    // The largest half extent each tier takes, by kind.
    std::array<float, kTiers> mTierLimits{};
    std::array<std::vector<int>, 2> mSpill;
    static constexpr size_t kLookAhead = 4;
    // Per node, the first entry of its static and of its moving list.
    std::vector<int> mListStarts;
    // The held entries, in no order (may hold some already let in).
    std::vector<int> mHeld;
    // Per node: its level and its ancestor at each level (itself at its own).
    std::vector<int> mLevels;
    std::vector<std::array<int, CPhysicalQuadTree::kLevels>> mAncestors;
    // A query's threshold per node: the walk looks at the entries of a
    // node's list whose order is above it (none off the walk's chain).
    mutable std::vector<int32_t> mThresholds;
    mutable std::vector<const CSweepGrid::Box*> mFound;
    mutable std::vector<CSweepGrid::Box> mSpillBoxes;
    mutable std::vector<uint64_t> mOrder;
    mutable std::vector<int32_t> mKeys;
    mutable std::vector<int32_t> mRanks;
    // A query's candidates: only grows, so that a query does not fill it
    // before writing it.
    mutable std::vector<Candidate> mCandidates;
    const CPhysical* mWatchFirst = nullptr;
    const CPhysical* mWatchSecond = nullptr;
    bool mOtherChange = false;
};

#endif
