#ifndef CPATHREGION_H
#define CPATHREGION_H

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <span>
#include <vector>

class CWalkabilityGrid;

// A group of free cells of the walkability grid, all in one block of cells,
// grown breadth-first; linked to the regions of neighbouring blocks that it
// touches. Its id is unique for the whole run, so a region of one map is
// never mistaken for one of another. A large map has tens of thousands of
// regions, so a region owns nothing: its cells (one byte each, their places
// inside its block, in the order they joined) and its neighbours lie in
// arrays of the grid that made it.
class CPathRegion
{
public:
    // A block's side in cells.
    static constexpr int kBlockSide = 10;

    // Takes the next id of the run. The places (x + y * side inside the
    // block whose first cell is `blockOrigin`), at most a block's, must stay
    // where they are for as long as the region.
    CPathRegion(const sf::Vector2i& blockOrigin, std::span<const uint8_t> places);
    CPathRegion(const CPathRegion&) = delete;
    CPathRegion& operator=(const CPathRegion&) = delete;
    CPathRegion(CPathRegion&&) noexcept = default;
    CPathRegion& operator=(CPathRegion&&) noexcept = default;

    int GetId() const { return mId; }
    // The neighbours as indexes into the grid's region list: symmetric and
    // without duplicates, in the order the links were made.
    std::span<const int32_t> GetNeighbours() const { return {mNeighbours, mNeighbourCount}; }
    // The cells in the order they joined.
    std::vector<sf::Vector2i> GetCells() const;
    int GetCellCount() const { return mCount; }
    // The integer mean of the cells.
    sf::Vector2i GetCentre() const;
    // Whether the cell at that place of the block is one of the region's.
    bool HoldsPlace(int place) const;

private:
    // The grid links its regions once it has made them all.
    friend class CWalkabilityGrid;

    // Not owned: both lie in the grid's arrays. The pointers come first, so
    // that a region packs into 32 bytes.
    const uint8_t* mPlaces;
    const int32_t* mNeighbours = nullptr;
    int mId;
    sf::Vector2i mOrigin;
    uint16_t mNeighbourCount = 0;
    uint8_t mCount;
};

#endif
