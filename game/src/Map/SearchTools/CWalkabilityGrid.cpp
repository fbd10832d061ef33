#include "Map/SearchTools/CWalkabilityGrid.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>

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
        std::vector<uint8_t>().swap(mCells);
    else
        mCells.assign(cellCount, 0);
    mRegions.clear();
    mRegions.shrink_to_fit();
    mBlockStarts.clear();
    mBlockRegions.clear();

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
            mCells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mCellsX)] =
                kBlockedBit;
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
            if (IsBlocked(static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mCellsX)))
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

CWalkabilityGrid::Cell CWalkabilityGrid::GetCell(int x, int y) const
{
    const uint8_t cell =
        mCells[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mCellsX)];
    Cell result;
    result.blocked = (cell & kBlockedBit) != 0;
    const int number = cell & kRegionBits;
    const size_t block = static_cast<size_t>(BlockOf(x, y));
    if (number > 0 && block + 1 < mBlockStarts.size())
        result.region = mRegions[static_cast<size_t>(
                                     mBlockRegions[static_cast<size_t>(mBlockStarts[block] + number - 1)])]
                            ->GetId();
    return result;
}

int CWalkabilityGrid::BlockOf(int x, int y) const
{
    return (y / kBlockSize) * (mCellsX / kBlockSize + 1) + x / kBlockSize;
}

void CWalkabilityGrid::BuildRegions()
{
    if (mCells.empty())
        return;
    const size_t columns = static_cast<size_t>(mCellsX);
    const size_t blocks = static_cast<size_t>(BlockOf(mCellsX - 1, mCellsY - 1)) + 1;
    // Cells queued per block, each block's queue first in, first out (read
    // from `queueHeads`); the smallest queued block is grown next.
    std::vector<std::vector<int>> queues(blocks);
    std::vector<uint8_t> queued(blocks, 0);
    std::priority_queue<int, std::vector<int>, std::greater<>> pending;
    // The regions that reached into a block, by block, each once in a row:
    // a chain per block through `touchNext`, in the order they reached it.
    std::vector<int> touchHead(blocks, -1);
    std::vector<int> touchTail(blocks, -1);
    std::vector<int> touchRegion;
    std::vector<int> touchNext;
    // Regions made per block, for the cells' numbers.
    std::vector<uint8_t> madeInBlock(blocks, 0);
    std::vector<int> blockOfRegion;

    static constexpr int kNeighbours[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                              {1, 0},  {1, 1},   {0, 1},  {-1, 1}};
    auto enqueue = [&](int block, int cell)
    {
        queues[static_cast<size_t>(block)].push_back(cell);
        if (!queued[static_cast<size_t>(block)])
        {
            queued[static_cast<size_t>(block)] = 1;
            pending.push(block);
        }
    };
    const size_t cellCount = mCells.size();
    size_t seed = 0;
    while (true)
    {
        while (seed < cellCount && !IsOpen(seed))
            ++seed;
        if (seed >= cellCount)
            break;
        const int seedX = static_cast<int>(seed % columns);
        const int seedY = static_cast<int>(seed / columns);
        enqueue(BlockOf(seedX, seedY), static_cast<int>(seed));
        while (!pending.empty())
        {
            const int block = pending.top();
            pending.pop();
            const sf::Vector2i origin((block % (mCellsX / kBlockSize + 1)) * kBlockSize,
                                      (block / (mCellsX / kBlockSize + 1)) * kBlockSize);
            mRegions.push_back(std::make_unique<CPathRegion>(origin));
            CPathRegion* region = mRegions.back().get();
            const int regionIndex = static_cast<int>(mRegions.size()) - 1;
            blockOfRegion.push_back(block);
            const uint8_t number = ++madeInBlock[static_cast<size_t>(block)];
            for (int touch = touchHead[static_cast<size_t>(block)]; touch >= 0;
                 touch = touchNext[static_cast<size_t>(touch)])
                CPathRegion::Link(
                    region, mRegions[static_cast<size_t>(touchRegion[static_cast<size_t>(touch)])].get());
            std::vector<int> queue;
            queue.swap(queues[static_cast<size_t>(block)]);
            queued[static_cast<size_t>(block)] = 0;
            for (size_t head = 0; head < queue.size(); ++head)
            {
                const size_t index = static_cast<size_t>(queue[head]);
                if (!IsOpen(index))
                    continue;
                const int x = static_cast<int>(index % columns);
                const int y = static_cast<int>(index / columns);
                region->AddCell(sf::Vector2i(x, y));
                mCells[index] = number;
                for (const auto& step : kNeighbours)
                {
                    const int nx = x + step[0];
                    const int ny = y + step[1];
                    if (nx < 0 || ny < 0 || nx >= mCellsX || ny >= mCellsY)
                        continue;
                    const size_t neighbour = static_cast<size_t>(nx) + static_cast<size_t>(ny) * columns;
                    if (!IsOpen(neighbour))
                        continue;
                    const int nblock = BlockOf(nx, ny);
                    if (nblock == block)
                    {
                        queue.push_back(static_cast<int>(neighbour));
                        continue;
                    }
                    enqueue(nblock, static_cast<int>(neighbour));
                    const int tail = touchTail[static_cast<size_t>(nblock)];
                    if (tail >= 0 && touchRegion[static_cast<size_t>(tail)] == regionIndex)
                        continue;
                    touchRegion.push_back(regionIndex);
                    touchNext.push_back(-1);
                    const int added = static_cast<int>(touchRegion.size()) - 1;
                    if (tail >= 0)
                        touchNext[static_cast<size_t>(tail)] = added;
                    else
                        touchHead[static_cast<size_t>(nblock)] = added;
                    touchTail[static_cast<size_t>(nblock)] = added;
                }
            }
        }
    }

    // The regions of each block, in the order they were made.
    mBlockStarts.assign(blocks + 1, 0);
    for (int block : blockOfRegion)
        ++mBlockStarts[static_cast<size_t>(block) + 1];
    for (size_t b = 0; b < blocks; ++b)
        mBlockStarts[b + 1] += mBlockStarts[b];
    mBlockRegions.assign(blockOfRegion.size(), 0);
    std::vector<int> filled(mBlockStarts.begin(), mBlockStarts.end() - 1);
    for (size_t r = 0; r < blockOfRegion.size(); ++r)
        mBlockRegions[static_cast<size_t>(filled[static_cast<size_t>(blockOfRegion[r])]++)] =
            static_cast<int>(r);
}
