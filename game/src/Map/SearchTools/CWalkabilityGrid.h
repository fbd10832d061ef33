#ifndef CWALKABILITYGRID_H
#define CWALKABILITYGRID_H

#include "Map/SearchTools/CPathRegion.h"

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

class CPhysical;

// The current map cut into square cells (four per tile each way after a map
// load), each free or blocked by a wall, door or obstacle, with the free
// cells grouped into path regions of at most one block of 10 x 10 cells.
// The map manager owns it and rebuilds it on every map load; it does not
// follow physicals that move, open or die afterwards. It lives as long as a
// game runs on the map, so it keeps one bit per cell and the regions' cells
// and links in three flat arrays.
class CWalkabilityGrid
{
public:
    static constexpr int kBlockSize = CPathRegion::kBlockSide;

    // What a cell tells: blocked, and the id of its region (0 for none).
    struct Cell
    {
        bool blocked = false;
        int region = 0;
    };

    CWalkabilityGrid() = default;
    CWalkabilityGrid(const CWalkabilityGrid&) = delete;
    CWalkabilityGrid& operator=(const CWalkabilityGrid&) = delete;

    // Rebuilds the grid with that many cells over the current map: the
    // path blockers of the registry marked, then the regions grown. Without
    // a current map the cells stay free and no cell maps to a tile.
    void Resize(int cellsX, int cellsY);
    // Whether a cell of the inclusive rectangle a..b is blocked; false for
    // an empty rectangle (b before a). Cells outside the grid are taken as
    // the nearest edge cell.
    bool IsAreaBlocked(const sf::Vector2i& a, const sf::Vector2i& b) const;
    // The cell under a point in tiles, clamped to the grid; a NaN
    // coordinate gives 0.
    sf::Vector2i WorldToCell(const sf::Vector2f& point) const;

    int GetCellsX() const { return mCellsX; }
    int GetCellsY() const { return mCellsY; }
    float GetTilesPerCellX() const { return mTilesPerCellX; }
    float GetTilesPerCellY() const { return mTilesPerCellY; }
    // The cell at (x, y), which must lie inside the grid.
    Cell GetCell(int x, int y) const;
    // In the order they were made.
    const std::vector<CPathRegion>& GetRegions() const { return mRegions; }
    // The block number of a cell: (y div 10) x (cells x div 10 + 1) + x div 10.
    int BlockOf(int x, int y) const;

private:
    void Mark(const CPhysical& physical, float mapWidth, float mapHeight);
    void BuildRegions();
    bool IsBlocked(size_t cell) const { return (mBlocked[cell / 64] >> (cell % 64)) & 1u; }

    int mCellsX = 0;
    int mCellsY = 0;
    float mCellsPerTileX = 0.0f;
    float mCellsPerTileY = 0.0f;
    float mTilesPerCellX = 0.0f;
    float mTilesPerCellY = 0.0f;
    // One bit per cell, row-major: set for a blocked one.
    std::vector<uint64_t> mBlocked;
    // The places of the regions' cells, region after region.
    std::vector<uint8_t> mPlaces;
    std::vector<CPathRegion> mRegions;
    // The regions' neighbours, region after region, as indexes into
    // mRegions: half the size of pointers.
    std::vector<int32_t> mLinks;
    // The regions of each block in the order they were made: those of block
    // b are mBlockRegions[mBlockStarts[b] ..] (indexes into mRegions).
    std::vector<int> mBlockStarts;
    std::vector<int> mBlockRegions;
};

#endif
