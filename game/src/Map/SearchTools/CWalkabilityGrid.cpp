#include "Map/SearchTools/CWalkabilityGrid.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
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

constexpr int kSide = CPathRegion::kBlockSide;
constexpr int kPlaces = kSide * kSide;
constexpr uint64_t kRowBits = (uint64_t{1} << kSide) - 1;

// The cells of one block, a row of bits each.
struct BlockMask
{
    std::array<uint16_t, kSide> rows{};

    bool Test(int x, int y) const { return ((rows[static_cast<size_t>(y)] >> x) & 1u) != 0; }
    void Set(int x, int y) { rows[static_cast<size_t>(y)] |= static_cast<uint16_t>(1u << x); }
};

// A cell of a block while the regions grow: x in the low four bits, y in
// the high four.
constexpr uint8_t Packed(int x, int y)
{
    return static_cast<uint8_t>(x | (y << 4));
}

// The neighbours inside the block that a cell queues, by which of them are
// free: bit k of the index is the k-th of the eight in the order they are
// offered to the frontier. Each entry holds their steps as bytes, 17 added
// (a packed step is -17 to 17), in that order, the bytes beyond them 17.
struct InsideSteps
{
    uint64_t steps;
    int count;
};
constexpr int kSteps[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kStepBias = 17;
constexpr auto kInsideSteps = []
{
    std::array<InsideSteps, 256> table{};
    for (int free = 0; free < 256; ++free)
    {
        InsideSteps& entry = table[static_cast<size_t>(free)];
        entry.steps = kStepBias * kEveryByte;
        for (int k = 0; k < 8; ++k)
            if (free & (1 << k))
            {
                const uint64_t step = static_cast<uint64_t>(kSteps[k][0] + 16 * kSteps[k][1] + 17);
                const int shift = 8 * entry.count++;
                entry.steps = (entry.steps & ~(uint64_t{0xFF} << shift)) | (step << shift);
            }
    }
    return table;
}();

// A neighbour in another block: its cell there and the step to that block.
struct Outside
{
    int8_t x;
    int8_t y;
    int8_t blockX;
    int8_t blockY;
};

// The neighbours of each cell of a block that lie in other blocks, in the
// order they are offered to the frontier; none for the inner cells.
struct OutsideList
{
    std::array<Outside, 5> cells{};
    int count = 0;
};
constexpr auto kOutside = []
{
    std::array<OutsideList, 256> table{};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            OutsideList& list = table[Packed(x, y)];
            for (const auto& step : kSteps)
            {
                const int nx = x + step[0];
                const int ny = y + step[1];
                if (nx >= 0 && nx < kSide && ny >= 0 && ny < kSide)
                    continue;
                list.cells[static_cast<size_t>(list.count++)] = {static_cast<int8_t>((nx + kSide) % kSide),
                                                                 static_cast<int8_t>((ny + kSide) % kSide),
                                                                 static_cast<int8_t>(nx < 0        ? -1
                                                                                     : nx >= kSide ? 1
                                                                                                   : 0),
                                                                 static_cast<int8_t>(ny < 0        ? -1
                                                                                     : ny >= kSide ? 1
                                                                                                   : 0)};
            }
        }
    return table;
}();

// `count` (at most 64) bits of a bit array from bit `start` on.
uint64_t BitsAt(const std::vector<uint64_t>& bits, size_t start, int count)
{
    const size_t word = start / 64;
    const int shift = static_cast<int>(start % 64);
    uint64_t value = bits[word] >> shift;
    if (shift + count > 64 && word + 1 < bits.size())
        value |= bits[word + 1] << (64 - shift);
    return count == 64 ? value : value & ((uint64_t{1} << count) - 1);
}

// One entry of a chain kept per block in a shared pool.
struct ChainNode
{
    int value;
    int next;
};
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

    // The arrays of the last map go first: a large map's are megabytes, and
    // an empty grid (no map) holds nothing.
    std::vector<uint64_t>().swap(mBlocked);
    std::vector<uint8_t>().swap(mPlaces);
    std::vector<CPathRegion>().swap(mRegions);
    std::vector<int32_t>().swap(mLinks);
    std::vector<int>().swap(mBlockStarts);
    std::vector<int>().swap(mBlockRegions);
    const size_t cellCount = static_cast<size_t>(mCellsX) * static_cast<size_t>(mCellsY);
    if (cellCount == 0)
        return;
    mBlocked.assign((cellCount + 63) / 64, 0);

    if (map && mapWidth > 0.0f && mapHeight > 0.0f)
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
        {
            const size_t cell =
                static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mCellsX);
            mBlocked[cell / 64] |= uint64_t{1} << (cell % 64);
        }
}

bool CWalkabilityGrid::IsAreaBlocked(const sf::Vector2i& a, const sf::Vector2i& b) const
{
    if (b.x < a.x || b.y < a.y || mBlocked.empty())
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
    Cell result;
    result.blocked =
        IsBlocked(static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(mCellsX));
    const size_t block = static_cast<size_t>(BlockOf(x, y));
    if (result.blocked || block + 1 >= mBlockStarts.size())
        return result;
    const int place = x % kBlockSize + (y % kBlockSize) * kBlockSize;
    for (int i = mBlockStarts[block]; i < mBlockStarts[block + 1]; ++i)
    {
        const CPathRegion& region = mRegions[static_cast<size_t>(mBlockRegions[static_cast<size_t>(i)])];
        if (region.HoldsPlace(place))
        {
            result.region = region.GetId();
            break;
        }
    }
    return result;
}

int CWalkabilityGrid::BlockOf(int x, int y) const
{
    return (y / kBlockSize) * (mCellsX / kBlockSize + 1) + x / kBlockSize;
}

void CWalkabilityGrid::BuildRegions()
{
    // The cells' state block by block, as the regions grow a block at a
    // time: taken (blocked, in a region, or off the grid) and queued
    // (waiting in its block's frontier). Blocks past the grid's right and
    // lower edges are all taken.
    const int blocksPerRow = mCellsX / kBlockSize + 1;
    const int blockRows = (mCellsY - 1) / kBlockSize + 1;
    const size_t blockCells = static_cast<size_t>(blocksPerRow) * static_cast<size_t>(blockRows);
    std::vector<BlockMask> taken(blockCells);
    std::vector<BlockMask> queued(blockCells);
    size_t freeCells = 0;
    for (int by = 0; by < blockRows; ++by)
        for (int bx = 0; bx < blocksPerRow; ++bx)
        {
            BlockMask& mask = taken[static_cast<size_t>(by * blocksPerRow + bx)];
            const int x0 = bx * kSide;
            const int inside = std::clamp(mCellsX - x0, 0, kSide);
            const uint64_t outside = kRowBits & ~((uint64_t{1} << inside) - 1);
            for (int row = 0; row < kSide; ++row)
            {
                const int y = by * kSide + row;
                uint64_t bits = kRowBits;
                if (y < mCellsY && inside > 0)
                    bits = BitsAt(mBlocked,
                                  static_cast<size_t>(y) * static_cast<size_t>(mCellsX) +
                                      static_cast<size_t>(x0),
                                  inside) |
                           outside;
                mask.rows[static_cast<size_t>(row)] = static_cast<uint16_t>(bits);
                freeCells += static_cast<size_t>(kSide - std::popcount(bits));
            }
        }

    const size_t blocks = static_cast<size_t>(BlockOf(mCellsX - 1, mCellsY - 1)) + 1;
    // Each block's frontier: the places of its cells offered from other
    // blocks, first in, first out. A cell is queued once: any later offer
    // of it would find it taken when its turn came. A block with a frontier
    // waits in `pending`, the smallest grown next.
    std::vector<ChainNode> frontier;
    int spareFrontier = -1;
    std::vector<int> frontierHead(blocks, -1);
    std::vector<int> frontierTail(blocks, -1);
    std::priority_queue<int, std::vector<int>, std::greater<>> pending;
    // The regions that reached into a block, by block, each once in a row,
    // in the order they reached it; never cleared, as a later region of the
    // block links to them too.
    std::vector<ChainNode> touches;
    std::vector<int> touchHead(blocks, -1);
    std::vector<int> touchTail(blocks, -1);
    // The regions made: a region links to as many of its block's touches as
    // there were when it was made.
    struct Made
    {
        int block;
        uint16_t touches;
        uint8_t cells;
    };
    std::vector<Made> made;
    // Room for the usual count of both, so that neither is copied as it
    // grows: a build's time goes mostly into memory seen for the first time.
    made.reserve(blocks + blocks / 4);
    touches.reserve(blocks * 4);
    mPlaces.reserve(freeCells);

    const auto offer = [&](int block, int place)
    {
        int node = spareFrontier;
        if (node >= 0)
        {
            spareFrontier = frontier[static_cast<size_t>(node)].next;
            frontier[static_cast<size_t>(node)] = {place, -1};
        }
        else
        {
            node = static_cast<int>(frontier.size());
            frontier.push_back({place, -1});
        }
        int& tail = frontierTail[static_cast<size_t>(block)];
        if (tail >= 0)
            frontier[static_cast<size_t>(tail)].next = node;
        else
        {
            frontierHead[static_cast<size_t>(block)] = node;
            pending.push(block);
        }
        tail = node;
    };
    const auto touch = [&](int block, int region)
    {
        int& tail = touchTail[static_cast<size_t>(block)];
        if (tail >= 0 && touches[static_cast<size_t>(tail)].value == region)
            return;
        const int node = static_cast<int>(touches.size());
        touches.push_back({region, -1});
        if (tail >= 0)
            touches[static_cast<size_t>(tail)].next = node;
        else
            touchHead[static_cast<size_t>(block)] = node;
        tail = node;
    };

    // A block's cells, queued each once; the room past them takes the
    // neighbours written but not kept.
    uint8_t queue[kPlaces + 8];
    int seedY = 0;
    int seedBlockX = 0;
    while (true)
    {
        // The next seed: the first free cell in row order from the last one.
        uint64_t row = 0;
        for (; seedY < mCellsY; ++seedY, seedBlockX = 0)
        {
            const size_t rowStart = static_cast<size_t>(seedY / kSide) * static_cast<size_t>(blocksPerRow);
            for (; seedBlockX < blocksPerRow; ++seedBlockX)
                if ((row = ~uint64_t{taken[rowStart + static_cast<size_t>(seedBlockX)]
                                         .rows[static_cast<size_t>(seedY % kSide)]} &
                           kRowBits) != 0)
                    break;
            if (row != 0)
                break;
        }
        if (row == 0)
            break;
        const int seedBlock = (seedY / kSide) * blocksPerRow + seedBlockX;
        const uint8_t seedCell = Packed(std::countr_zero(row), seedY % kSide);
        queued[static_cast<size_t>(seedBlock)].Set(seedCell & 15, seedCell >> 4);
        offer(seedBlock, seedCell);
        while (!pending.empty())
        {
            const int block = pending.top();
            pending.pop();
            const int regionIndex = static_cast<int>(made.size());
            int linked = 0;
            for (int node = touchHead[static_cast<size_t>(block)]; node >= 0;
                 node = touches[static_cast<size_t>(node)].next)
                ++linked;
            made.push_back({block, static_cast<uint16_t>(linked), 0});

            int length = 0;
            const int first = frontierHead[static_cast<size_t>(block)];
            for (int node = first; node >= 0; node = frontier[static_cast<size_t>(node)].next)
                queue[length++] = static_cast<uint8_t>(frontier[static_cast<size_t>(node)].value);
            frontier[static_cast<size_t>(frontierTail[static_cast<size_t>(block)])].next = spareFrontier;
            spareFrontier = first;
            frontierHead[static_cast<size_t>(block)] = -1;
            frontierTail[static_cast<size_t>(block)] = -1;

            // The block's own cells are looked at a row at a time, with
            // a row above and below it that is all seen: seen is taken or
            // queued, so never to be queued again. Cells queued inside the
            // block and those offered to others go to different frontiers,
            // so each kind is offered on its own, in order.
            const int blockX = block % blocksPerRow;
            const int blockY = block / blocksPerRow;
            std::array<uint32_t, kSide + 2> seen;
            seen.front() = static_cast<uint32_t>(kRowBits);
            seen.back() = static_cast<uint32_t>(kRowBits);
            for (size_t row = 0; row < kSide; ++row)
                seen[row + 1] = taken[static_cast<size_t>(block)].rows[row] |
                                queued[static_cast<size_t>(block)].rows[row];
            for (int head = 0; head < length; ++head)
            {
                const uint8_t cell = queue[head];
                const int x = cell & 15;
                const size_t y = cell >> 4;
                // The free ones among the three cells above (x - 1 .. x + 1,
                // from bit 0), beside (x - 1 at bit 0, x + 1 at bit 2) and
                // below.
                const uint32_t above = ((~seen[y] & kRowBits) << 1 >> x) & 7u;
                const uint32_t beside = ((~seen[y + 1] & kRowBits) << 1 >> x) & 5u;
                const uint32_t below = ((~seen[y + 2] & kRowBits) << 1 >> x) & 7u;
                seen[y] |= above << x >> 1;
                seen[y + 1] |= beside << x >> 1;
                seen[y + 2] |= below << x >> 1;
                const uint32_t free = (beside & 1u) | (above << 1) | ((beside & 4u) << 2) |
                                      ((below & 4u) << 3) | ((below & 2u) << 5) | ((below & 1u) << 7);
                const InsideSteps& steps = kInsideSteps[free];
                const uint64_t queued8 = steps.steps + cell * kEveryByte - kStepBias * kEveryByte;
                std::memcpy(queue + length, &queued8, sizeof queued8);
                length += steps.count;

                const OutsideList& outside = kOutside[cell];
                for (int i = 0; i < outside.count; ++i)
                {
                    const Outside& o = outside.cells[static_cast<size_t>(i)];
                    const int nx = blockX + o.blockX;
                    const int ny = blockY + o.blockY;
                    if (nx < 0 || ny < 0 || nx >= blocksPerRow || ny >= blockRows)
                        continue;
                    const int nblock = ny * blocksPerRow + nx;
                    if (taken[static_cast<size_t>(nblock)].Test(o.x, o.y))
                        continue;
                    BlockMask& nqueued = queued[static_cast<size_t>(nblock)];
                    if (!nqueued.Test(o.x, o.y))
                    {
                        nqueued.Set(o.x, o.y);
                        offer(nblock, Packed(o.x, o.y));
                    }
                    touch(nblock, regionIndex);
                }
            }
            // Everything queued in the block has joined the region, in the
            // order it was queued.
            for (size_t row = 0; row < kSide; ++row)
                taken[static_cast<size_t>(block)].rows[row] = static_cast<uint16_t>(seen[row + 1]);
            const size_t placed = mPlaces.size();
            mPlaces.resize(placed + static_cast<size_t>(length));
            uint8_t* places = mPlaces.data() + placed;
            for (int i = 0; i < length; ++i)
                places[i] = static_cast<uint8_t>((queue[i] & 15) + (queue[i] >> 4) * kSide);
            made.back().cells = static_cast<uint8_t>(length);
        }
    }
    std::vector<BlockMask>().swap(taken);
    std::vector<BlockMask>().swap(queued);

    // The regions, their ids in the order they were made.
    mRegions.reserve(made.size());
    size_t first = 0;
    for (const Made& region : made)
    {
        const sf::Vector2i origin((region.block % blocksPerRow) * kSide,
                                  (region.block / blocksPerRow) * kSide);
        mRegions.emplace_back(origin, std::span<const uint8_t>(mPlaces.data() + first, region.cells));
        first += region.cells;
    }
    // Each pair is linked once, when the newer region is made, so the links
    // walked in the order they were made give every region its neighbours
    // in order, without duplicates. First counted, then filled.
    const auto eachLink = [&](auto&& visit)
    {
        for (size_t r = 0; r < made.size(); ++r)
        {
            int node = touchHead[static_cast<size_t>(made[r].block)];
            for (int i = 0; i < made[r].touches; ++i, node = touches[static_cast<size_t>(node)].next)
                visit(static_cast<int32_t>(r), touches[static_cast<size_t>(node)].value);
        }
    };
    size_t linkCount = 0;
    eachLink(
        [this, &linkCount](int32_t newer, int32_t older)
        {
            ++mRegions[static_cast<size_t>(newer)].mNeighbourCount;
            ++mRegions[static_cast<size_t>(older)].mNeighbourCount;
            linkCount += 2;
        });
    mLinks.resize(linkCount);
    size_t start = 0;
    for (CPathRegion& region : mRegions)
    {
        region.mNeighbours = mLinks.data() + start;
        start += region.mNeighbourCount;
        region.mNeighbourCount = 0;
    }
    const auto append = [this](int32_t to, int32_t other)
    {
        CPathRegion& region = mRegions[static_cast<size_t>(to)];
        mLinks[static_cast<size_t>(region.mNeighbours - mLinks.data()) + region.mNeighbourCount++] = other;
    };
    eachLink(
        [&append](int32_t newer, int32_t older)
        {
            append(newer, older);
            append(older, newer);
        });

    // The regions of each block, in the order they were made.
    mBlockStarts.assign(blocks + 1, 0);
    for (const Made& region : made)
        ++mBlockStarts[static_cast<size_t>(region.block) + 1];
    for (size_t b = 0; b < blocks; ++b)
        mBlockStarts[b + 1] += mBlockStarts[b];
    mBlockRegions.assign(made.size(), 0);
    std::vector<int> next(mBlockStarts.begin(), mBlockStarts.end() - 1);
    for (size_t r = 0; r < made.size(); ++r)
        mBlockRegions[static_cast<size_t>(next[static_cast<size_t>(made[r].block)]++)] = static_cast<int>(r);
}
