#ifndef CWALKABILITYGRID_H
#define CWALKABILITYGRID_H

#include "Map/SearchTools/CPathRegion.h"

#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CPhysical;

// The current map cut into square cells (four per tile each way after a map
// load), each free or blocked by a wall, door or obstacle, with the free
// cells grouped into path regions of at most one block of 10 x 10 cells.
// The map manager owns it and rebuilds it on every map load; it does not
// follow physicals that move, open or die afterwards.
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
    const std::vector<std::unique_ptr<CPathRegion>>& GetRegions() const { return mRegions; }
    // The block number of a cell: (y div 10) x (cells x div 10 + 1) + x div 10.
    int BlockOf(int x, int y) const;

private:
    void Mark(const CPhysical& physical, float mapWidth, float mapHeight);
    void BuildRegions();
    bool IsBlocked(size_t cell) const { return (mCells[cell] & kBlockedBit) != 0; }
    bool IsOpen(size_t cell) const { return mCells[cell] == 0; }

    // A cell is one byte: the blocked bit, and below it the number (from 1)
    // of its region among the regions of its block, 0 for none. A block
    // holds at most 100 cells, so at most 100 regions.
    static constexpr uint8_t kBlockedBit = 0x80;
    static constexpr uint8_t kRegionBits = 0x7F;

    int mCellsX = 0;
    int mCellsY = 0;
    float mCellsPerTileX = 0.0f;
    float mCellsPerTileY = 0.0f;
    float mTilesPerCellX = 0.0f;
    float mTilesPerCellY = 0.0f;
    std::vector<uint8_t> mCells;
    std::vector<std::unique_ptr<CPathRegion>> mRegions;
    // The regions of each block in the order they were made: those of block
    // b are mBlockRegions[mBlockStarts[b] ..] (indexes into mRegions).
    std::vector<int> mBlockStarts;
    std::vector<int> mBlockRegions;
};

#endif
