#include "Logic/CSweepIndex.h"

#include "Logic/CPhysical.h"
#include "Map/SceneNode.h"

#include <algorithm>
#include <cmath>

namespace
{
// Cells of one tile for the common small bodies, of eight for the large
// ones (area detectors, big walls); anything larger is looked at by every
// query.
constexpr float kTierCellSizes[] = {1.0f, 8.0f};
// No grid grows beyond this many cells a side: larger maps get larger cells.
constexpr int kMaxCellsPerSide = 512;

// Half the width and height the sweep's first test gives the shape.
sf::Vector2f HalfExtentOf(const CPhysical& physical)
{
    if (physical.mShape == 0)
        return sf::Vector2f(physical.mRadius, physical.mRadius);
    return physical.mBoxSize * 0.5f;
}

bool IsFinite(const sf::Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The cell of a coordinate, clamped to the grid: bodies off the map sit in
// the edge cells, which every query reaching past the edge looks at.
int CellOf(float value, float cellSize, int cells)
{
    const float scaled = std::floor(value / cellSize);
    return static_cast<int>(std::clamp(scaled, 0.0f, static_cast<float>(cells - 1)));
}
} // namespace

CSweepIndex::~CSweepIndex()
{
    Release();
}

bool CSweepIndex::CanQuery(const CPhysical& physical)
{
    return IsFinite(physical.mPosition) && IsFinite(HalfExtentOf(physical));
}

void CSweepIndex::Build(CPhysicalQuadTree& tree)
{
    Release();
    mTree = &tree;
    mListsVersion = tree.GetListsVersion();
    mStale = false;
    ++mStamp;
    mEntries.clear();
    mSpill[0].clear();
    mSpill[1].clear();

    const std::vector<CPhysicalQuadTree::Node>& nodes = tree.GetNodes();
    mLevels.assign(nodes.size(), 0);
    mAncestors.assign(nodes.size(), {});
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

    for (int kind = 0; kind < 2; ++kind)
        for (int tier = 0; tier < kTiers; ++tier)
        {
            Grid& grid = mGrids[static_cast<size_t>(kind)][static_cast<size_t>(tier)];
            const float side = static_cast<float>(std::max({tree.GetWidth(), tree.GetHeight(), 1}));
            grid.cellSize = std::max(kTierCellSizes[tier], side / static_cast<float>(kMaxCellsPerSide));
            grid.limit = grid.cellSize;
            grid.columns =
                std::max(1, static_cast<int>(std::ceil(static_cast<float>(tree.GetWidth()) / grid.cellSize)));
            grid.rows = std::max(
                1, static_cast<int>(std::ceil(static_cast<float>(tree.GetHeight()) / grid.cellSize)));
            grid.largest = 0.0f;
            // The same map keeps its cells: only those used last time are
            // emptied.
            const size_t cells = static_cast<size_t>(grid.columns) * static_cast<size_t>(grid.rows);
            if (grid.heads.size() != cells)
                grid.heads.assign(cells, -1);
            else
                for (int cell : grid.touched)
                    grid.heads[static_cast<size_t>(cell)] = -1;
            grid.touched.clear();
        }

    for (size_t i = 0; i < nodes.size(); ++i)
        for (const bool moving : {true, false})
        {
            const std::vector<SceneNode*>& list = moving ? nodes[i].moving : nodes[i].statics;
            for (size_t k = 0; k < list.size(); ++k)
            {
                CPhysical* physical = list[k]->mPhysical.Get();
                if (!physical)
                    continue;
                Entry entry;
                entry.physical = physical;
                entry.node = static_cast<int>(i);
                entry.level = mLevels[i];
                entry.index = static_cast<int>(k);
                entry.moving = moving;
                list[k]->mSweepEntry = static_cast<int>(mEntries.size());
                list[k]->mSweepStamp = mStamp;
                mEntries.push_back(entry);
                File(static_cast<int>(mEntries.size()) - 1);
            }
        }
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

bool CSweepIndex::IsCurrent() const
{
    return mTree && !mStale && mTree->GetListsVersion() == mListsVersion;
}

void CSweepIndex::File(int id)
{
    Entry& entry = mEntries[static_cast<size_t>(id)];
    entry.position = entry.physical->mPosition;
    entry.half = HalfExtentOf(*entry.physical);
    entry.tier = -1;
    entry.cell = -1;
    entry.prev = -1;
    entry.next = -1;
    const float largest = std::max(entry.half.x, entry.half.y);
    if (IsFinite(entry.position) && IsFinite(entry.half))
        for (int tier = 0; tier < kTiers; ++tier)
            if (largest <= GridOf(entry.moving, tier).limit)
            {
                entry.tier = tier;
                break;
            }
    if (entry.tier < 0)
    {
        mSpill[entry.moving ? 1 : 0].push_back(id);
        return;
    }
    Grid& grid = GridOf(entry.moving, entry.tier);
    grid.largest = std::max(grid.largest, largest);
    const int column = CellOf(entry.position.x, grid.cellSize, grid.columns);
    const int row = CellOf(entry.position.y, grid.cellSize, grid.rows);
    entry.cell = column + row * grid.columns;
    int& head = grid.heads[static_cast<size_t>(entry.cell)];
    if (head < 0)
        grid.touched.push_back(entry.cell);
    entry.next = head;
    if (head >= 0)
        mEntries[static_cast<size_t>(head)].prev = id;
    head = id;
}

void CSweepIndex::Unfile(int id)
{
    Entry& entry = mEntries[static_cast<size_t>(id)];
    if (entry.tier < 0)
    {
        std::vector<int>& spill = mSpill[entry.moving ? 1 : 0];
        spill.erase(std::find(spill.begin(), spill.end(), id));
        return;
    }
    Grid& grid = GridOf(entry.moving, entry.tier);
    if (entry.prev >= 0)
        mEntries[static_cast<size_t>(entry.prev)].next = entry.next;
    else
        grid.heads[static_cast<size_t>(entry.cell)] = entry.next;
    if (entry.next >= 0)
        mEntries[static_cast<size_t>(entry.next)].prev = entry.prev;
}

void CSweepIndex::SceneNodeMoved(SceneNode* node)
{
    if (!mTree || node->mSweepStamp != mStamp || node->mSweepEntry < 0 ||
        static_cast<size_t>(node->mSweepEntry) >= mEntries.size())
        return;
    const int id = node->mSweepEntry;
    Entry& entry = mEntries[static_cast<size_t>(id)];
    if (entry.physical != node->mPhysical.Get())
        return;
    const sf::Vector2f half = HalfExtentOf(*entry.physical);
    if (half != entry.half || (entry.physical != mWatchFirst && entry.physical != mWatchSecond))
        mOtherChange = true;
    if (half == entry.half && entry.physical->mPosition == entry.position)
        return;
    Unfile(id);
    File(id);
}

void CSweepIndex::WatchPair(const CPhysical* first, const CPhysical* second)
{
    mWatchFirst = first;
    mWatchSecond = second;
    mOtherChange = false;
}

bool CSweepIndex::Accept(const Entry& entry, int node, int firstStage, int bound, Candidate& candidate) const
{
    const int level = mLevels[static_cast<size_t>(node)];
    if (entry.level > level ||
        mAncestors[static_cast<size_t>(node)][static_cast<size_t>(entry.level)] != entry.node)
        return false;
    const int stage = level - entry.level;
    if (stage < firstStage || (stage == firstStage && entry.index >= bound))
        return false;
    candidate.stage = stage;
    candidate.index = entry.index;
    candidate.physical = entry.physical;
    return true;
}

void CSweepIndex::Collect(const Grid& grid, const CPhysical& physical, sf::Vector2f half, int node,
                          int firstStage, int bound, float margin, std::vector<Candidate>& out) const
{
    if (grid.touched.empty())
        return;
    const sf::Vector2f position = physical.mPosition;
    const float reachX = half.x + grid.largest + margin;
    const float reachY = half.y + grid.largest + margin;
    const int column0 = CellOf(position.x - reachX, grid.cellSize, grid.columns);
    const int column1 = CellOf(position.x + reachX, grid.cellSize, grid.columns);
    const int row0 = CellOf(position.y - reachY, grid.cellSize, grid.rows);
    const int row1 = CellOf(position.y + reachY, grid.cellSize, grid.rows);
    Candidate candidate;
    for (int row = row0; row <= row1; ++row)
        for (int column = column0; column <= column1; ++column)
            for (int id = grid.heads[static_cast<size_t>(column + row * grid.columns)]; id >= 0;)
            {
                const Entry& entry = mEntries[static_cast<size_t>(id)];
                id = entry.next;
                if (std::fabs(entry.position.x - position.x) >= half.x + entry.half.x + margin ||
                    std::fabs(entry.position.y - position.y) >= half.y + entry.half.y + margin)
                    continue;
                if (Accept(entry, node, firstStage, bound, candidate))
                    out.push_back(candidate);
            }
}

void CSweepIndex::Query(const CPhysical& physical, int node, bool moving, int firstStage, int bound,
                        float margin, std::vector<Candidate>& out) const
{
    out.clear();
    if (node < 0 || static_cast<size_t>(node) >= mLevels.size())
        return;
    const sf::Vector2f half = HalfExtentOf(physical);
    for (int tier = 0; tier < kTiers; ++tier)
        Collect(GridOf(moving, tier), physical, half, node, firstStage, bound, margin, out);
    Candidate candidate;
    for (int id : mSpill[moving ? 1 : 0])
        if (Accept(mEntries[static_cast<size_t>(id)], node, firstStage, bound, candidate))
            out.push_back(candidate);
    std::sort(out.begin(), out.end(),
              [](const Candidate& a, const Candidate& b)
              { return a.stage != b.stage ? a.stage < b.stage : a.index > b.index; });
}
