#include "Map/SearchTools/CWalkabilityGrid.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"

#include <algorithm>
#include <bit>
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

constexpr int kSide = CPathRegion::kBlockSide;
// The eight neighbours of a cell in the order they are offered to the
// frontier.
constexpr int kSteps[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};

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
    std::vector<CPathRegion*>().swap(mLinks);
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
    // A bit per cell of the grid with a border of one cell round it, so no
    // neighbour needs a bounds test. Taken: blocked, in a region, or the
    // border; queued: waiting in its block's frontier. Bits, not bytes: the
    // build's time goes mostly into memory seen for the first time.
    const size_t columns = static_cast<size_t>(mCellsX);
    const size_t rows = static_cast<size_t>(mCellsY);
    const size_t stride = columns + 2;
    const size_t words = (stride * (rows + 2) + 63) / 64;
    std::vector<uint64_t> taken(words, ~uint64_t{0});
    std::vector<uint64_t> queued(words, 0);
    const auto test = [](const std::vector<uint64_t>& bits, size_t i)
    { return (bits[i / 64] >> (i % 64)) & 1u; };
    const auto set = [](std::vector<uint64_t>& bits, size_t i) { bits[i / 64] |= uint64_t{1} << (i % 64); };
    size_t freeCells = 0;
    for (size_t y = 0; y < rows; ++y)
        for (size_t x = 0; x < columns; ++x)
            if (!IsBlocked(x + y * columns))
            {
                const size_t i = (y + 1) * stride + x + 1;
                taken[i / 64] &= ~(uint64_t{1} << (i % 64));
                ++freeCells;
            }
    std::ptrdiff_t offsets[8];
    for (int k = 0; k < 8; ++k)
        offsets[k] = kSteps[k][0] + kSteps[k][1] * static_cast<std::ptrdiff_t>(stride);

    const int blocksPerRow = mCellsX / kBlockSize + 1;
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
        int touches;
        size_t first;
    };
    std::vector<Made> made;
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

    uint8_t queue[kSide * kSide];
    size_t seedWord = 0;
    while (true)
    {
        // The next seed: the first free cell in row order from the last one.
        while (seedWord < words && taken[seedWord] == ~uint64_t{0})
            ++seedWord;
        if (seedWord == words)
            break;
        const size_t seed = seedWord * 64 + static_cast<size_t>(std::countr_zero(~taken[seedWord]));
        const int seedX = static_cast<int>(seed % stride) - 1;
        const int seedY = static_cast<int>(seed / stride) - 1;
        set(queued, seed);
        offer(BlockOf(seedX, seedY), seedX % kSide + (seedY % kSide) * kSide);
        while (!pending.empty())
        {
            const int block = pending.top();
            pending.pop();
            const int regionIndex = static_cast<int>(made.size());
            int linked = 0;
            for (int node = touchHead[static_cast<size_t>(block)]; node >= 0;
                 node = touches[static_cast<size_t>(node)].next)
                ++linked;
            made.push_back({block, linked, mPlaces.size()});

            int length = 0;
            const int first = frontierHead[static_cast<size_t>(block)];
            for (int node = first; node >= 0; node = frontier[static_cast<size_t>(node)].next)
                queue[length++] = static_cast<uint8_t>(frontier[static_cast<size_t>(node)].value);
            frontier[static_cast<size_t>(frontierTail[static_cast<size_t>(block)])].next = spareFrontier;
            spareFrontier = first;
            frontierHead[static_cast<size_t>(block)] = -1;
            frontierTail[static_cast<size_t>(block)] = -1;

            const size_t origin = static_cast<size_t>((block / blocksPerRow) * kSide + 1) * stride +
                                  static_cast<size_t>((block % blocksPerRow) * kSide + 1);
            for (int head = 0; head < length; ++head)
            {
                const int place = queue[head];
                const int localX = place % kSide;
                const int localY = place / kSide;
                const size_t cell =
                    origin + static_cast<size_t>(localY) * stride + static_cast<size_t>(localX);
                set(taken, cell);
                mPlaces.push_back(static_cast<uint8_t>(place));
                for (int k = 0; k < 8; ++k)
                {
                    const size_t neighbour = cell + static_cast<size_t>(offsets[k]);
                    if (test(taken, neighbour))
                        continue;
                    const int nx = localX + kSteps[k][0];
                    const int ny = localY + kSteps[k][1];
                    const bool fresh = !test(queued, neighbour);
                    if (fresh)
                        set(queued, neighbour);
                    if (nx >= 0 && nx < kSide && ny >= 0 && ny < kSide)
                    {
                        if (fresh)
                            queue[length++] = static_cast<uint8_t>(nx + ny * kSide);
                        continue;
                    }
                    const int nblock = block +
                                       (nx < 0        ? -1
                                        : nx >= kSide ? 1
                                                      : 0) +
                                       (ny < 0        ? -blocksPerRow
                                        : ny >= kSide ? blocksPerRow
                                                      : 0);
                    if (fresh)
                        offer(nblock, (nx + kSide) % kSide + (ny + kSide) % kSide * kSide);
                    touch(nblock, regionIndex);
                }
            }
        }
    }
    std::vector<uint64_t>().swap(taken);
    std::vector<uint64_t>().swap(queued);

    // The regions, their ids in the order they were made.
    mRegions.reserve(made.size());
    for (size_t r = 0; r < made.size(); ++r)
    {
        const size_t end = r + 1 < made.size() ? made[r + 1].first : mPlaces.size();
        const sf::Vector2i origin((made[r].block % blocksPerRow) * kSide,
                                  (made[r].block / blocksPerRow) * kSide);
        mRegions.emplace_back(origin,
                              std::span<const uint8_t>(mPlaces.data() + made[r].first, end - made[r].first));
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
                visit(mRegions[r], mRegions[static_cast<size_t>(touches[static_cast<size_t>(node)].value)]);
        }
    };
    size_t linkCount = 0;
    eachLink(
        [&linkCount](CPathRegion& newer, CPathRegion& older)
        {
            ++newer.mNeighbourCount;
            ++older.mNeighbourCount;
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
    const auto append = [this](CPathRegion& to, CPathRegion& other)
    { mLinks[static_cast<size_t>(to.mNeighbours - mLinks.data()) + to.mNeighbourCount++] = &other; };
    eachLink(
        [&append](CPathRegion& newer, CPathRegion& older)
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
