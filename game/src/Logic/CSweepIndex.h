#ifndef CSWEEPINDEX_H
#define CSWEEPINDEX_H

#include "Map/CPhysicalQuadTree.h"

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CPhysical;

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
    // for the parent, ...) and its place in that node's list.
    struct Candidate
    {
        int stage = 0;
        int index = 0;
        CPhysical* physical = nullptr;
    };

    CSweepIndex() = default;
    ~CSweepIndex() override;
    CSweepIndex(const CSweepIndex&) = delete;
    CSweepIndex& operator=(const CSweepIndex&) = delete;

    // Files every physical of the tree's lists and starts observing it.
    void Build(CPhysicalQuadTree& tree);
    // Stops observing; the entries are forgotten.
    void Release();
    // Whether every entry still sits in the list and place it was built
    // with, and every physical in the cells its place and size give.
    bool IsCurrent() const;
    // Whether the index can answer for this physical (a position or size
    // that is not finite may touch anything).
    static bool CanQuery(const CPhysical& physical);

    // The entries of the moving (or static) lists of the nodes from `node`
    // up to the root, from stage `firstStage` on, whose shapes' extents
    // reach within `margin` of the physical's; in the first stage only the
    // entries below `bound`. Sorted as the walk meets them: by stage, then
    // from the last entry of a list to the first.
    void Query(const CPhysical& physical, int node, bool moving, int firstStage, int bound, float margin,
               std::vector<Candidate>& out) const;

    // The pair under test: moves of these two are expected; a move of any
    // other physical, or a change of size, is noted.
    void WatchPair(const CPhysical* first, const CPhysical* second);
    bool SawOtherChange() const { return mOtherChange; }

    void SceneNodeMoved(SceneNode* node) override;

private:
    struct Entry
    {
        CPhysical* physical = nullptr;
        int node = 0;
        int level = 0;
        int index = 0;
        bool moving = false;
        sf::Vector2f position;
        sf::Vector2f half;
        // The tier of cells it is filed in (-1: the spill list, looked at by
        // every query), its cell, and its neighbours in that cell's chain.
        int tier = -1;
        int cell = -1;
        int prev = -1;
        int next = -1;
    };

    // Square cells of one size over the map, each the head of a chain of
    // entries whose centres lie in it.
    struct Grid
    {
        float cellSize = 1.0f;
        float limit = 1.0f;
        int columns = 0;
        int rows = 0;
        // The largest half extent filed here.
        float largest = 0.0f;
        std::vector<int> heads;
        std::vector<int> touched;
    };

    static constexpr int kTiers = 2;
    // Two kinds (static, moving), each with its tiers.
    Grid& GridOf(bool moving, int tier) { return mGrids[moving ? 1 : 0][static_cast<size_t>(tier)]; }
    const Grid& GridOf(bool moving, int tier) const
    {
        return mGrids[moving ? 1 : 0][static_cast<size_t>(tier)];
    }
    void File(int id);
    void Unfile(int id);
    void Collect(const Grid& grid, const CPhysical& physical, sf::Vector2f half, int node, int firstStage,
                 int bound, float margin, std::vector<Candidate>& out) const;
    bool Accept(const Entry& entry, int node, int firstStage, int bound, Candidate& candidate) const;

    CPhysicalQuadTree* mTree = nullptr;
    uint64_t mListsVersion = 0;
    bool mStale = true;
    uint32_t mStamp = 0;
    std::vector<Entry> mEntries;
    std::array<std::array<Grid, kTiers>, 2> mGrids;
    std::array<std::vector<int>, 2> mSpill;
    // Per node: its level and its ancestor at each level (itself at its own).
    std::vector<int> mLevels;
    std::vector<std::array<int, CPhysicalQuadTree::kLevels>> mAncestors;
    const CPhysical* mWatchFirst = nullptr;
    const CPhysical* mWatchSecond = nullptr;
    bool mOtherChange = false;
};

#endif
