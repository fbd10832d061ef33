#include "Map/SearchTools/CWalkabilityGrid.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace
{
// A cell coordinate from a float that may be anything a script made of a
// position: clamped as a float first, so no cast is ever out of range.
int ClampedCell(float value, int cells)
{
    const float last = static_cast<float>(cells - 1);
    return static_cast<int>(std::clamp(value, 0.0f, last));
}

// Walls that end exactly on a cell border must not block the next cell.
constexpr float kMarkFactor = 0.49f;
} // namespace

void CWalkabilityGrid::Resize(int cellsX, int cellsY)
{
    mCellsX = std::max(cellsX, 0);
    mCellsY = std::max(cellsY, 0);
    const Map::CMapManager* maps = Map::CMapManager::GetSingletonIfExists();
    const Map::CMap* map = maps ? maps->GetCurrentMap() : nullptr;
    const float mapWidth = map ? static_cast<float>(map->GetWidth()) : 0.0f;
    const float mapHeight = map ? static_cast<float>(map->GetHeight()) : 0.0f;
    mCellsPerTileX = mapWidth > 0.0f ? static_cast<float>(mCellsX) / mapWidth : 0.0f;
    mCellsPerTileY = mapHeight > 0.0f ? static_cast<float>(mCellsY) / mapHeight : 0.0f;
    mTilesPerCellX = mCellsPerTileX != 0.0f ? 1.0f / mCellsPerTileX : 0.0f;
    mTilesPerCellY = mCellsPerTileY != 0.0f ? 1.0f / mCellsPerTileY : 0.0f;

    const size_t cellCount = static_cast<size_t>(mCellsX) * static_cast<size_t>(mCellsY);
    // An empty grid (no map) gives its memory back: a large map's cells are
    // tens of megabytes.
    if (cellCount == 0)
        std::vector<Cell>().swap(mCells);
    else
        mCells.assign(cellCount, Cell{});
    mRegions.clear();

    if (map && mapWidth > 0.0f && mapHeight > 0.0f && !mCells.empty())
        if (const CPhysicalManager* physicals = CPhysicalManager::GetSingletonIfExists())
            for (const CPhysical* physical : physicals->GetPhysicals())
                if (physical->mCategory & PHYSICAL_PATHBLOCKER)
                    Mark(*physical, mapWidth, mapHeight);
    BuildRegions();
}

void CWalkabilityGrid::Mark(const CPhysical& physical, float mapWidth, float mapHeight)
{
    const float hw = physical.mBoxSize.x * kMarkFactor;
    const float hh = physical.mBoxSize.y * kMarkFactor;
    const float scaleX = static_cast<float>(mCellsX) / mapWidth;
    const float scaleY = static_cast<float>(mCellsY) / mapHeight;
    const float fx0 = (physical.mPosition.x - hw) * scaleX;
    const float fx1 = (physical.mPosition.x + hw) * scaleX;
    const float fy0 = (physical.mPosition.y - hh) * scaleY;
    const float fy1 = (physical.mPosition.y + hh) * scaleY;
    // A NaN corner covers no cell at all.
    if (std::isnan(fx0) || std::isnan(fx1) || std::isnan(fy0) || std::isnan(fy1))
        return;
    const int x0 = ClampedCell(fx0, mCellsX);
    const int x1 = ClampedCell(fx1, mCellsX);
    const int y0 = ClampedCell(fy0, mCellsY);
    const int y1 = ClampedCell(fy1, mCellsY);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            mCells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mCellsX)].blocked =
                true;
}

bool CWalkabilityGrid::IsAreaBlocked(const sf::Vector2i& a, const sf::Vector2i& b) const
{
    if (b.x < a.x || b.y < a.y || mCells.empty())
        return false;
    const int x0 = std::clamp(a.x, 0, mCellsX - 1);
    const int x1 = std::clamp(b.x, 0, mCellsX - 1);
    const int y0 = std::clamp(a.y, 0, mCellsY - 1);
    const int y1 = std::clamp(b.y, 0, mCellsY - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (GetCell(x, y).blocked)
                return true;
    return false;
}

sf::Vector2i CWalkabilityGrid::WorldToCell(const sf::Vector2f& point) const
{
    if (mCellsX <= 0 || mCellsY <= 0)
        return sf::Vector2i(0, 0);
    const float x = point.x * mCellsPerTileX;
    const float y = point.y * mCellsPerTileY;
    return sf::Vector2i(std::isnan(x) ? 0 : ClampedCell(x, mCellsX),
                        std::isnan(y) ? 0 : ClampedCell(y, mCellsY));
}

const CWalkabilityGrid::Cell& CWalkabilityGrid::GetCell(int x, int y) const
{
    return mCells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mCellsX)];
}

int CWalkabilityGrid::BlockOf(int x, int y) const
{
    return (y / kBlockSize) * (mCellsX / kBlockSize + 1) + x / kBlockSize;
}

void CWalkabilityGrid::BuildRegions()
{
    if (mCells.empty())
        return;
    // Cells queued per block, each block's queue first in, first out; the
    // smallest block is grown next.
    std::map<int, std::deque<sf::Vector2i>> frontier;
    // The regions that reached into a block, by block: the region grown
    // there later is linked to them. A region is listed once per block.
    std::map<int, std::vector<int>> touches;
    // Regions by id, for the links: ids of one build are consecutive.
    auto regionOf = [this](int id) -> CPathRegion*
    {
        if (mRegions.empty())
            return nullptr;
        const int offset = id - mRegions.front()->GetId();
        if (offset < 0 || offset >= static_cast<int>(mRegions.size()))
            return nullptr;
        return mRegions[static_cast<size_t>(offset)].get();
    };
    auto isOpen = [this](int x, int y)
    {
        if (x < 0 || y < 0 || x >= mCellsX || y >= mCellsY)
            return false;
        const Cell& cell = GetCell(x, y);
        return !cell.blocked && cell.region == 0;
    };

    static constexpr int kNeighbours[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                              {1, 0},  {1, 1},   {0, 1},  {-1, 1}};
    const size_t cellCount = mCells.size();
    size_t seed = 0;
    while (true)
    {
        while (seed < cellCount && (mCells[seed].blocked || mCells[seed].region != 0))
            ++seed;
        if (seed >= cellCount)
            return;
        const sf::Vector2i seedCell(static_cast<int>(seed % static_cast<size_t>(mCellsX)),
                                    static_cast<int>(seed / static_cast<size_t>(mCellsX)));
        frontier[BlockOf(seedCell.x, seedCell.y)].push_back(seedCell);
        while (!frontier.empty())
        {
            const auto first = frontier.begin();
            const int block = first->first;
            mRegions.push_back(std::make_unique<CPathRegion>());
            CPathRegion* region = mRegions.back().get();
            if (const auto touched = touches.find(block); touched != touches.end())
                for (int id : touched->second)
                    CPathRegion::Link(region, regionOf(id));
            std::deque<sf::Vector2i>& queue = first->second;
            while (!queue.empty())
            {
                const sf::Vector2i cell = queue.front();
                queue.pop_front();
                if (!isOpen(cell.x, cell.y))
                    continue;
                region->AddCell(cell);
                mCells[static_cast<size_t>(cell.x) +
                       static_cast<size_t>(cell.y) * static_cast<size_t>(mCellsX)]
                    .region = region->GetId();
                for (const auto& step : kNeighbours)
                {
                    const int nx = cell.x + step[0];
                    const int ny = cell.y + step[1];
                    if (!isOpen(nx, ny))
                        continue;
                    const int nblock = BlockOf(nx, ny);
                    if (nblock == block)
                    {
                        queue.emplace_back(nx, ny);
                        continue;
                    }
                    frontier[nblock].emplace_back(nx, ny);
                    std::vector<int>& ids = touches[nblock];
                    if (ids.empty() || ids.back() != region->GetId())
                        ids.push_back(region->GetId());
                }
            }
            frontier.erase(first);
        }
    }
}
