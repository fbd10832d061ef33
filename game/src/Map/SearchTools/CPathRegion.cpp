#include "Map/SearchTools/CPathRegion.h"

#include <algorithm>
#include <cstring>

namespace
{
// Increased before each new region, never reset: the first region of the run
// has id 1 and no two regions ever share an id.
int gsLastRegionId = 0;
} // namespace

CPathRegion::CPathRegion(const sf::Vector2i& blockOrigin, std::span<const uint8_t> places)
    : mPlaces(places.data()), mId(++gsLastRegionId), mOrigin(blockOrigin),
      mCount(static_cast<uint8_t>(std::min<size_t>(places.size(), kBlockSide * kBlockSide)))
{
}

std::vector<sf::Vector2i> CPathRegion::GetCells() const
{
    std::vector<sf::Vector2i> cells;
    cells.reserve(mCount);
    for (int i = 0; i < mCount; ++i)
        cells.emplace_back(mOrigin.x + mPlaces[i] % kBlockSide, mOrigin.y + mPlaces[i] / kBlockSide);
    return cells;
}

sf::Vector2i CPathRegion::GetCentre() const
{
    // The block's origin is a whole multiple of the count away from the
    // mean, so the integer mean of the cells is the origin plus that of the
    // places.
    if (mCount == 0)
        return sf::Vector2i(0, 0);
    int sumX = 0;
    int sumY = 0;
    for (int i = 0; i < mCount; ++i)
    {
        sumX += mPlaces[i] % kBlockSide;
        sumY += mPlaces[i] / kBlockSide;
    }
    return sf::Vector2i(mOrigin.x + sumX / mCount, mOrigin.y + sumY / mCount);
}

bool CPathRegion::HoldsPlace(int place) const
{
    return mCount > 0 && place >= 0 && place < kBlockSide * kBlockSide &&
           std::memchr(mPlaces, place, mCount) != nullptr;
}
