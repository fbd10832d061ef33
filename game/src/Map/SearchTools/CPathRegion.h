#ifndef CPATHREGION_H
#define CPATHREGION_H

#include <SFML/System/Vector2.hpp>

#include <array>
#include <cstdint>
#include <vector>

// A group of free cells of the walkability grid, all in one block of cells,
// grown breadth-first; linked to the regions of neighbouring blocks that it
// touches. Its id is unique for the whole run, so a region of one map is
// never mistaken for one of another. A large map has tens of thousands of
// regions, so a region keeps its cells as one byte each, their places
// inside its block, in the order they joined.
class CPathRegion
{
public:
    // A block's side in cells.
    static constexpr int kBlockSide = 10;

    // Takes the next id of the run; its cells lie in the block whose first
    // cell is `blockOrigin`.
    explicit CPathRegion(const sf::Vector2i& blockOrigin = sf::Vector2i(0, 0));
    CPathRegion(const CPathRegion&) = delete;
    CPathRegion& operator=(const CPathRegion&) = delete;

    // Both ways, once.
    static void Link(CPathRegion* a, CPathRegion* b);
    // Appends the cell (once) and moves the centre to the integer mean; a
    // cell outside the region's block is no cell of it.
    void AddCell(const sf::Vector2i& cell);

    int GetId() const { return mId; }
    const std::vector<CPathRegion*>& GetNeighbours() const { return mNeighbours; }
    // The cells in the order they joined.
    std::vector<sf::Vector2i> GetCells() const;
    int GetCellCount() const { return mCount; }
    sf::Vector2i GetCentre() const;

private:
    int mId;
    sf::Vector2i mOrigin;
    // Not owned: every region belongs to its grid.
    std::vector<CPathRegion*> mNeighbours;
    // Place in the block (x + y * side) of each cell, and which places are
    // taken.
    std::array<uint8_t, kBlockSide * kBlockSide> mCells{};
    std::array<uint64_t, 2> mTaken{};
    uint8_t mCount = 0;
    // Sums of the places' coordinates inside the block, for the centre.
    uint16_t mSumX = 0;
    uint16_t mSumY = 0;
};

#endif
