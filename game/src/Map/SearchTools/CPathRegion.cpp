#include "Map/SearchTools/CPathRegion.h"

#include <algorithm>

namespace
{
// Increased before each new region, never reset: the first region of the run
// has id 1 and no two regions ever share an id.
int gsLastRegionId = 0;
} // namespace

CPathRegion::CPathRegion() : mId(++gsLastRegionId) {}

void CPathRegion::Link(CPathRegion* a, CPathRegion* b)
{
    if (!a || !b || a == b)
        return;
    if (std::find(a->mNeighbours.begin(), a->mNeighbours.end(), b) == a->mNeighbours.end())
        a->mNeighbours.push_back(b);
    if (std::find(b->mNeighbours.begin(), b->mNeighbours.end(), a) == b->mNeighbours.end())
        b->mNeighbours.push_back(a);
}

void CPathRegion::AddCell(const sf::Vector2i& cell)
{
    // A cell joins at most once: the grid gives it this region's id as it
    // joins and never offers a cell that has one.
    mCells.push_back(cell);
    mSumX += cell.x;
    mSumY += cell.y;
    const long long count = static_cast<long long>(mCells.size());
    mCentre = sf::Vector2i(static_cast<int>(mSumX / count), static_cast<int>(mSumY / count));
}
