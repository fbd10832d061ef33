#ifndef CPATHREGION_H
#define CPATHREGION_H

#include <SFML/System/Vector2.hpp>

#include <vector>

// A group of free cells of the walkability grid, all in one block of cells,
// grown breadth-first; linked to the regions of neighbouring blocks that it
// touches. Its id is unique for the whole run, so a region of one map is
// never mistaken for one of another.
class CPathRegion
{
public:
    // Takes the next id of the run.
    CPathRegion();
    CPathRegion(const CPathRegion&) = delete;
    CPathRegion& operator=(const CPathRegion&) = delete;

    // Both ways, once.
    static void Link(CPathRegion* a, CPathRegion* b);
    // Appends the cell (once) and moves the centre to the integer mean.
    void AddCell(const sf::Vector2i& cell);

    int GetId() const { return mId; }
    const std::vector<CPathRegion*>& GetNeighbours() const { return mNeighbours; }
    const std::vector<sf::Vector2i>& GetCells() const { return mCells; }
    sf::Vector2i GetCentre() const { return mCentre; }

private:
    int mId;
    // Not owned: every region belongs to its grid.
    std::vector<CPathRegion*> mNeighbours;
    std::vector<sf::Vector2i> mCells;
    sf::Vector2i mCentre;
    // Running sums of the cells' coordinates, for the centre.
    long long mSumX = 0;
    long long mSumY = 0;
};

#endif
