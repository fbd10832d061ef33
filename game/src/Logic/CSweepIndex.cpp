#include "Logic/CSweepIndex.h"

#include "Logic/KeyRanks.h"

#include "Logic/CPhysical.h"
#include "Map/SceneNode.h"

#include <algorithm>
#include <cmath>

namespace
{
// Cells of two tiles for the common small bodies, of eight for the large
// ones (area detectors, big walls); anything larger is looked at by every
// query. A query's cells each cost a loop of a length the processor cannot
// foresee: in a crowd, a few cells of two tiles are cheaper than many of
// one, though they hold more boxes to test.
constexpr float kTierCellSizes[] = {2.0f, 8.0f};
// The largest half extent a tier takes, as a share of its cell. A query
// widens its reach by the largest box of the grid (boxes are filed by their
// centres): a body wider than two tiles waits in the coarse grid, so that it
// does not widen every query among the small ones.
constexpr float kTierHalfShares[] = {0.5f, 1.0f};
// No grid grows beyond this many cells a side: larger maps get larger cells.
constexpr int kMaxCellsPerSide = 512;

// An entry's order: the levels below the tree's deepest above its place
// counted down from the list's end, so that a walk meets the entries of a
// query in the order of theirs (by stage, then from a list's last entry to
// its first), whatever node it starts from. Lists longer than this are not
// indexed.
constexpr int kOrderIndexBits = 28;
static_assert(CPhysicalQuadTree::kLevels <= 4, "an order holds levels 0 to 3");
constexpr int32_t kLastOrderIndex = (1 << kOrderIndexBits) - 1;

int32_t LevelBase(int level)
{
    return (CPhysicalQuadTree::kLevels - 1 - level) << kOrderIndexBits;
}

// A query finds a few boxes, rarely more than a few dozen: up to this many
// are ranked (every pair of orders compared), more are sorted.
constexpr size_t kRankedKeys = 128;
// A sorted key: the order above the place among the boxes found.
constexpr int kFoundBits = 32;
constexpr uint64_t kFoundMask = (uint64_t{1} << kFoundBits) - 1;

} // namespace

CSweepIndex::~CSweepIndex()
{
    Release();
}

void CSweepIndex::Build(CPhysicalQuadTree& tree, bool holdMoving)
{
    Release();
    mEntries.clear();
    mSpill[0].clear();
    mSpill[1].clear();
    mHeld.clear();
    // A list too long for its places to be ordered is left to the walk over
    // every entry (the index stays out of date).
    for (const CPhysicalQuadTree::Node& node : tree.GetNodes())
        if (node.moving.size() > static_cast<size_t>(kLastOrderIndex) ||
            node.statics.size() > static_cast<size_t>(kLastOrderIndex))
            return;
    mTree = &tree;
    mListsVersion = tree.GetListsVersion();
    mStale = false;
    ++mStamp;

    const std::vector<CPhysicalQuadTree::Node>& nodes = tree.GetNodes();
    mLevels.assign(nodes.size(), 0);
    mAncestors.assign(nodes.size(), {});
    mThresholds.assign(nodes.size(), INT32_MAX);
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        // The chain of parents gives the level; nodes come after their
        // parents, so a parent's row is complete.
        const int parent = nodes[i].parent;
        if (parent >= 0 && static_cast<size_t>(parent) < i)
        {
            mLevels[i] = mLevels[static_cast<size_t>(parent)] + 1;
            mAncestors[i] = mAncestors[static_cast<size_t>(parent)];
        }
        if (mLevels[i] < CPhysicalQuadTree::kLevels)
            mAncestors[i][static_cast<size_t>(mLevels[i])] = static_cast<int>(i);
    }

    const float side = static_cast<float>(std::max({tree.GetWidth(), tree.GetHeight(), 1}));
    for (int tier = 0; tier < kTiers; ++tier)
    {
        const float cellSize = std::max(kTierCellSizes[tier], side / static_cast<float>(kMaxCellsPerSide));
        mTierLimits[static_cast<size_t>(tier)] = cellSize * kTierHalfShares[tier];
        const int columns =
            std::max(1, static_cast<int>(std::ceil(static_cast<float>(tree.GetWidth()) / cellSize)));
        const int rows =
            std::max(1, static_cast<int>(std::ceil(static_cast<float>(tree.GetHeight()) / cellSize)));
        for (const bool moving : {false, true})
            GridOf(moving, tier).Reset(cellSize, columns, rows);
    }

    mListStarts.assign(nodes.size() * 2, 0);
    for (size_t i = 0; i < nodes.size(); ++i)
        for (const bool moving : {true, false})
        {
            const std::vector<SceneNode*>& list = moving ? nodes[i].moving : nodes[i].statics;
            mListStarts[i * 2 + (moving ? 1 : 0)] = static_cast<int>(mEntries.size());
            for (size_t k = 0; k < list.size(); ++k)
            {
                CPhysical* physical = list[k]->mPhysical.Get();
                if (!physical)
                    continue;
                Entry entry;
                entry.box.physical = physical;
                entry.box.node = static_cast<int>(i);
                entry.box.order = LevelBase(mLevels[i]) | (kLastOrderIndex - static_cast<int32_t>(k));
                entry.box.position = physical->mPosition;
                entry.box.half = HalfExtent(*physical);
                entry.sceneNode = list[k];
                entry.moving = moving;
                entry.tier = static_cast<int8_t>(TierOf(entry));
                entry.waiting = moving && holdMoving;
                const int id = static_cast<int>(mEntries.size());
                list[k]->mSweepEntry = id;
                list[k]->mSweepStamp = mStamp;
                mEntries.push_back(entry);
            }
        }
    // Every grid keeps its places in the entries; each entry is filed in
    // one grid at most.
    for (auto& kind : mGrids)
        for (CSweepGrid& grid : kind)
            grid.UsePlaces(mEntries.data(), sizeof(Entry), mEntries.size());
    for (size_t id = 0; id < mEntries.size(); ++id)
    {
        const Entry& entry = mEntries[id];
        if (entry.waiting)
            mHeld.push_back(static_cast<int>(id));
        if (entry.tier < 0)
            mSpill[entry.moving ? 1 : 0].push_back(static_cast<int>(id));
        else
            GridOf(entry.moving, entry.tier).Stage(static_cast<int>(id), entry.box, entry.waiting);
    }
    for (auto& kind : mGrids)
        for (CSweepGrid& grid : kind)
            grid.Pack();
    tree.SetObserver(this);
}

void CSweepIndex::Release()
{
    if (mTree)
        mTree->SetObserver(nullptr);
    mTree = nullptr;
    mStale = true;
    mWatchFirst = nullptr;
    mWatchSecond = nullptr;
}

int CSweepIndex::TierOf(const Entry& entry) const
{
    if (!IsFinite(entry.box.position) || !IsFinite(entry.box.half))
        return -1;
    const float largest = std::max(entry.box.half.x, entry.box.half.y);
    for (int tier = 0; tier < kTiers; ++tier)
        if (largest <= mTierLimits[static_cast<size_t>(tier)])
            return tier;
    return -1;
}

void CSweepIndex::Unfile(int id)
{
    const Entry& entry = mEntries[static_cast<size_t>(id)];
    if (entry.tier >= 0)
    {
        GridOf(entry.moving, entry.tier).Remove(id);
        return;
    }
    std::vector<int>& spill = mSpill[entry.moving ? 1 : 0];
    spill.erase(std::find(spill.begin(), spill.end(), id));
}

inline int CSweepIndex::EntryOf(const SceneNode* node) const
{
    if (!mTree || !node || node->mSweepStamp != mStamp || node->mSweepEntry < 0 ||
        static_cast<size_t>(node->mSweepEntry) >= mEntries.size() ||
        mEntries[static_cast<size_t>(node->mSweepEntry)].sceneNode != node)
        return -1;
    return node->mSweepEntry;
}

void CSweepIndex::SceneNodeMoved(SceneNode* node)
{
    const int id = EntryOf(node);
    if (id < 0)
        return;
    Entry& entry = mEntries[static_cast<size_t>(id)];
    const CPhysical& physical = *entry.box.physical;
    const sf::Vector2f half = HalfExtent(physical);
    if (half != entry.box.half || (&physical != mWatchFirst && &physical != mWatchSecond))
        mOtherChange = true;
    if (half == entry.box.half)
    {
        const sf::Vector2f position = physical.mPosition;
        if (position == entry.box.position)
            return;
        // Most moves are a push within a cell: only the place changes (the
        // grid's place is the entry's).
        if (entry.tier >= 0 && IsFinite(position) &&
            GridOf(entry.moving, entry.tier).MoveWithinCell(id, position))
            return;
    }
    const int tier = entry.tier;
    entry.box.position = physical.mPosition;
    entry.box.half = half;
    const int newTier = TierOf(entry);
    if (newTier == tier && tier >= 0)
    {
        GridOf(entry.moving, tier).Move(id, entry.box);
        return;
    }
    // Out of the tier or spill it was filed in, into the one its size needs.
    Unfile(id);
    entry.tier = static_cast<int8_t>(newTier);
    File(id);
}

void CSweepIndex::File(int id)
{
    const Entry& entry = mEntries[static_cast<size_t>(id)];
    if (entry.tier < 0)
        mSpill[entry.moving ? 1 : 0].push_back(id);
    else if (entry.waiting)
        GridOf(entry.moving, entry.tier).Hold(id, entry.box);
    else
        GridOf(entry.moving, entry.tier).Insert(id, entry.box);
}

void CSweepIndex::LetIn(int node, bool moving, size_t index, const SceneNode* sceneNode)
{
    int id = EntryAt(node, moving, index, sceneNode);
    // The list's entries no longer lie at their places (a physical of the
    // list had none to file): the scene node knows its own.
    if (id < 0)
        id = EntryOf(sceneNode);
    if (id >= 0)
        LetIn(id);
}

void CSweepIndex::LetIn(int id)
{
    Entry& entry = mEntries[static_cast<size_t>(id)];
    if (!entry.waiting)
        return;
    entry.waiting = false;
    if (entry.tier >= 0)
        GridOf(entry.moving, entry.tier).LetIn(id);
}

void CSweepIndex::LetAllIn()
{
    for (int id : mHeld)
        LetIn(id);
    mHeld.clear();
}

bool CSweepIndex::HasNone(bool moving) const
{
    for (const CSweepGrid& grid : mGrids[moving ? 1 : 0])
        if (!grid.IsEmpty())
            return false;
    return mSpill[moving ? 1 : 0].empty();
}

void CSweepIndex::WatchPair(const CPhysical* first, const CPhysical* second)
{
    mWatchFirst = first;
    mWatchSecond = second;
    mOtherChange = false;
}

inline void CSweepIndex::PlaceCandidate(const CSweepGrid::Box& box, int level, bool moving,
                                        Candidate& candidate) const
{
    const int index = kLastOrderIndex - (box.order & kLastOrderIndex);
    // Where the entry lies while the lists are as built: only asked for
    // early, so a wrong guess costs nothing but the fetch.
    const size_t id = static_cast<size_t>(mListStarts[static_cast<size_t>(box.node) * 2 + (moving ? 1 : 0)]) +
                      static_cast<size_t>(index);
    candidate.stage = level - (CPhysicalQuadTree::kLevels - 1 - (box.order >> kOrderIndexBits));
    candidate.index = index;
    candidate.physical = box.physical;
    candidate.position = box.position;
    candidate.half = box.half;
    candidate.entry = id < mEntries.size() ? static_cast<int>(id) : -1;
}

std::span<const CSweepIndex::Candidate> CSweepIndex::Query(const CPhysical& physical, int node, bool moving,
                                                           int firstStage, int bound, float margin) const
{
    if (node < 0 || static_cast<size_t>(node) >= mLevels.size())
        return {};
    // The walk's chain from the first stage on: the first node is looked at
    // below the bound, the rest whole; every other node's threshold stays
    // above every order.
    const int level = mLevels[static_cast<size_t>(node)];
    const std::array<int, CPhysicalQuadTree::kLevels>& chain = mAncestors[static_cast<size_t>(node)];
    for (int stage = firstStage; stage <= level; ++stage)
    {
        // An entry of the node at this stage passes above its level's base
        // less one (the whole list), or above the order of the bound.
        const int32_t base = LevelBase(level - stage);
        int32_t threshold = base - 1;
        if (stage == firstStage && bound <= kLastOrderIndex)
            threshold = base | (kLastOrderIndex - std::max(bound, 0));
        mThresholds[static_cast<size_t>(chain[static_cast<size_t>(level - stage)])] = threshold;
    }

    size_t found = 0;
    const sf::Vector2f half = HalfExtent(physical);
    for (int tier = 0; tier < kTiers; ++tier)
        GridOf(moving, tier).Collect(physical.mPosition, half, margin, mThresholds.data(), mFound, found);
    // The spill's entries may reach anywhere.
    const std::vector<int>& spill = mSpill[moving ? 1 : 0];
    mSpillBoxes.resize(spill.size());
    for (size_t k = 0; k < spill.size(); ++k)
    {
        const Entry& entry = mEntries[static_cast<size_t>(spill[k])];
        if (entry.box.order > mThresholds[static_cast<size_t>(entry.box.node)])
        {
            if (mFound.size() <= found)
                mFound.resize(found + 1);
            mSpillBoxes[k] = entry.box;
            mFound[found++] = &mSpillBoxes[k];
        }
    }
    for (int stage = firstStage; stage <= level; ++stage)
        mThresholds[static_cast<size_t>(chain[static_cast<size_t>(level - stage)])] = INT32_MAX;

    // In the walk's order, which is that of the boxes' orders. An entry is
    // filed once, so orders are unique: each box's rank (how many orders are
    // smaller) is its place in the walk.
    if (found == 0)
        return {};
    if (mCandidates.size() < found)
        mCandidates.resize(found);
    Candidate* const out = mCandidates.data();
    // Every box found to its place in the walk.
    auto placeAll = [&](auto placeOf)
    {
        for (size_t i = 0; i < found; ++i)
            PlaceCandidate(*mFound[i], level, moving, out[placeOf(i)]);
    };
    if (found == 1)
    {
        placeAll([](size_t i) { return i; });
        return {out, found};
    }
    if (found <= kRankedKeys)
    {
        const size_t padded = KeyRanks::Padded(found);
        mKeys.resize(padded);
        mRanks.resize(padded);
        for (size_t i = 0; i < found; ++i)
            mKeys[i] = mFound[i]->order;
        for (size_t i = found; i < padded; ++i)
            mKeys[i] = INT32_MAX;
        KeyRanks::Rank(mKeys.data(), found, padded, mRanks.data());
    }
    else
    {
        mOrder.clear();
        for (size_t i = 0; i < found; ++i)
            mOrder.push_back(static_cast<uint64_t>(mFound[i]->order) << kFoundBits | i);
        std::sort(mOrder.begin(), mOrder.end());
        // Each box's rank: where its order comes among those sorted.
        mRanks.resize(found);
        for (size_t k = 0; k < found; ++k)
            mRanks[static_cast<size_t>(mOrder[k] & kFoundMask)] = static_cast<int32_t>(k);
    }
    placeAll([&](size_t i) { return static_cast<size_t>(mRanks[i]); });
    return {out, found};
}
