#include "Map/SearchTools/CPathRegion.h"

#include <algorithm>

namespace
{
// Increased before each new region, never reset: the first region of the run
// has id 1 and no two regions ever share an id.
int gsLastRegionId = 0;
} // namespace

CPathRegion::CPathRegion(const sf::Vector2i& blockOrigin) : mId(++gsLastRegionId), mOrigin(blockOrigin) {}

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
    const int x = cell.x - mOrigin.x;
    const int y = cell.y - mOrigin.y;
    if (x < 0 || y < 0 || x >= kBlockSide || y >= kBlockSide)
        return;
    const int place = x + y * kBlockSide;
    const uint64_t bit = uint64_t{1} << (place % 64);
    uint64_t& word = mTaken[static_cast<size_t>(place / 64)];
    if (word & bit)
        return;
    word |= bit;
    mCells[mCount++] = static_cast<uint8_t>(place);
    mSumX = static_cast<uint16_t>(mSumX + x);
    mSumY = static_cast<uint16_t>(mSumY + y);
}

std::vector<sf::Vector2i> CPathRegion::GetCells() const
{
    std::vector<sf::Vector2i> cells;
    cells.reserve(mCount);
    for (int i = 0; i < mCount; ++i)
        cells.emplace_back(mOrigin.x + mCells[static_cast<size_t>(i)] % kBlockSide,
                           mOrigin.y + mCells[static_cast<size_t>(i)] / kBlockSide);
    return cells;
}

sf::Vector2i CPathRegion::GetCentre() const
{
    // The block's origin is a whole multiple of the count away from the
    // mean, so the integer mean of the cells is the origin plus that of the
    // places.
    if (mCount == 0)
        return sf::Vector2i(0, 0);
    return sf::Vector2i(mOrigin.x + mSumX / mCount, mOrigin.y + mSumY / mCount);
}
