#include "Logic/AI/CShortestPaths.h"

#include "CGame.h"
#include "Logic/AI/CAIOrders.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMapManager.h"
#include "Map/SearchTools/CWalkabilityGrid.h"
#include "Utils/MathsFunc.h"

#include <algorithm>
#include <cmath>

namespace
{
// A cell index from a coordinate in cells that may be anything a script made
// of a position: clamped as a float first, so no cast is ever out of range.
int FieldCell(float value, int cells)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(cells - 1)));
}

// A point nearer than this to the next corner looks one cell further.
constexpr float kNearCorner = 0.2f;
} // namespace

CShortestPaths::CShortestPaths()
{
    CGame::GetSingleton()->AddFrameListener(this);
}

CShortestPaths::~CShortestPaths()
{
    if (CGame* game = CGame::GetSingletonIfExists())
        game->RemoveFrameListener(this);
}

void CShortestPaths::FrameStarted(float secondsElapsed)
{
    mTimer -= secondsElapsed;
    if (mTimer < 0.0f)
    {
        mTimer = mInterval;
        Rebuild();
    }
}

void CShortestPaths::Rebuild()
{
    const Map::CMapManager* maps = Map::CMapManager::GetSingletonIfExists();
    const CWalkabilityGrid* grid = maps ? maps->GetWalkabilityGrid() : nullptr;
    if (grid)
    {
        Rebuild(*grid);
        return;
    }
    mWidth = 0;
    mHeight = 0;
    mWindowWidth = 0;
    mWindowHeight = 0;
    mCells.clear();
}

int CShortestPaths::CellsInRange(float range, float cellSize, int cells)
{
    // The range test measures at least the distance on one axis, so a cell
    // whose offset on an axis alone reaches the range is never admitted; one
    // cell more absorbs the test's rounding.
    if (!(range > 0.0f))
        return 0;
    const double reach = std::floor(static_cast<double>(range) / static_cast<double>(cellSize)) + 1.0;
    return reach >= static_cast<double>(cells) ? cells : static_cast<int>(reach);
}

void CShortestPaths::Rebuild(const CWalkabilityGrid& grid)
{
    mWidth = grid.GetCellsX();
    mHeight = grid.GetCellsY();
    mWindowWidth = 0;
    mWindowHeight = 0;
    mCells.clear();
    mCellWidth = grid.GetTilesPerCellX();
    mCellHeight = grid.GetTilesPerCellY();
    if (mWidth <= 0 || mHeight <= 0 || mCellWidth <= 0.0f || mCellHeight <= 0.0f)
        return;

    const CPhysicalManager* physicals = CPhysicalManager::GetSingletonIfExists();
    const CPhysical* physical = physicals ? physicals->FindPhysical(mName) : nullptr;
    if (!physical)
        return;

    const float cellsPerTileX = 1.0f / mCellWidth;
    const float cellsPerTileY = 1.0f / mCellHeight;
    mBoxX = FieldCell(mClearance * cellsPerTileX, mWidth);
    mBoxY = FieldCell(mClearance * cellsPerTileY, mHeight);
    // The box stands centred on whoever it stands for: its first cell is
    // half its size beyond the first one up and to the left of the centre.
    mBoxOffset =
        sf::Vector2f(static_cast<float>(mBoxX) * mCellWidth, static_cast<float>(mBoxY) * mCellHeight) * 0.5f;
    mOriginX = FieldCell((physical->mPosition.x - mBoxOffset.x) * cellsPerTileX, mWidth);
    mOriginY = FieldCell((physical->mPosition.y - mBoxOffset.y) * cellsPerTileY, mHeight);
    // Next to the right or lower edge the box would stick out: the flood
    // starts far enough inside for it to fit.
    const int startX = mOriginX >= mWidth - mBoxX ? mWidth - mBoxX - 1 : mOriginX;
    const int startY = mOriginY >= mHeight - mBoxY ? mHeight - mBoxY - 1 : mOriginY;
    if (startX < 0 || startY < 0 || startX + mBoxX >= mWidth || startY + mBoxY >= mHeight)
        return;

    // Every cell the flood admits or refuses lies within the range of the
    // origin, the start cell at most a box before it; a refused box reaches
    // one box further on.
    const int reachX = CellsInRange(mRange, mCellWidth, mWidth);
    const int reachY = CellsInRange(mRange, mCellHeight, mHeight);
    mWindowX = std::max(0, std::min(startX, mOriginX - reachX));
    mWindowY = std::max(0, std::min(startY, mOriginY - reachY));
    const int lastX = static_cast<int>(std::min<int64_t>(mWidth - 1, int64_t{mOriginX} + reachX + mBoxX));
    const int lastY = static_cast<int>(std::min<int64_t>(mHeight - 1, int64_t{mOriginY} + reachY + mBoxY));
    mWindowWidth = lastX - mWindowX + 1;
    mWindowHeight = lastY - mWindowY + 1;
    mCells.assign(Index(0, mWindowHeight), kUnreached);

    mQueue.clear();
    mCells[Index(startX - mWindowX, startY - mWindowY)] = kOrigin;
    mQueue.push_back((startY - mWindowY) * mWindowWidth + startX - mWindowX);
    for (size_t head = 0; head < mQueue.size(); ++head)
    {
        const int x = mQueue[head] % mWindowWidth + mWindowX;
        const int y = mQueue[head] / mWindowWidth + mWindowY;
        const bool left = Admit(grid, x - 1, y, kFromPlusX);
        const bool right = Admit(grid, x + 1, y, kFromMinusX);
        const bool up = Admit(grid, x, y - 1, kFromPlusY);
        const bool down = Admit(grid, x, y + 1, kFromMinusY);
        if (left && up)
            Admit(grid, x - 1, y - 1, kFromPlusX | kFromPlusY);
        if (right && up)
            Admit(grid, x + 1, y - 1, kFromMinusX | kFromPlusY);
        if (left && down)
            Admit(grid, x - 1, y + 1, kFromPlusX | kFromMinusY);
        if (right && down)
            Admit(grid, x + 1, y + 1, kFromMinusX | kFromMinusY);
    }
}

bool CShortestPaths::Admit(const CWalkabilityGrid& grid, int cx, int cy, uint8_t flags)
{
    if (cx < 0 || cy < 0 || cx + mBoxX >= mWidth || cy + mBoxY >= mHeight)
        return false;
    // Outside the window the range refuses the cell anyway.
    const int wx = cx - mWindowX;
    const int wy = cy - mWindowY;
    if (wx < 0 || wy < 0 || wx >= mWindowWidth || wy >= mWindowHeight)
        return false;
    uint8_t& cell = mCells[Index(wx, wy)];
    if (!(cell & kUnreached))
        return false;
    const float dx = static_cast<float>(cx - mOriginX) * mCellWidth;
    const float dy = static_cast<float>(cy - mOriginY) * mCellHeight;
    if (!(VectorLength(dx, dy) < mRange))
        return false;

    // The edges of the box that the step enters.
    bool blocked = false;
    if (flags & kFromMinusX)
        blocked = blocked || grid.IsAreaBlocked({cx + mBoxX, cy}, {cx + mBoxX, cy + mBoxY});
    if (flags & kFromPlusX)
        blocked = blocked || grid.IsAreaBlocked({cx, cy}, {cx, cy + mBoxY});
    if (flags & kFromMinusY)
        blocked = blocked || grid.IsAreaBlocked({cx, cy + mBoxY}, {cx + mBoxX, cy + mBoxY});
    if (flags & kFromPlusY)
        blocked = blocked || grid.IsAreaBlocked({cx, cy}, {cx + mBoxX, cy});
    if (!blocked)
    {
        cell = flags;
        mQueue.push_back(wy * mWindowWidth + wx);
        return true;
    }
    // The unreached cells of the box learn the way the box came from; the
    // bits are joined, never added, so a second mark cannot turn into
    // another direction or overflow.
    for (int y = wy; y <= wy + mBoxY; ++y)
        for (int x = wx; x <= wx + mBoxX; ++x)
        {
            uint8_t& covered = mCells[Index(x, y)];
            if (covered & kUnreached)
                covered |= flags;
        }
    cell = flags;
    return false;
}

sf::Vector2i CShortestPaths::Direction(uint8_t flags)
{
    const int dx = ((flags & kFromPlusX) ? 1 : 0) - ((flags & kFromMinusX) ? 1 : 0);
    const int dy = ((flags & kFromPlusY) ? 1 : 0) - ((flags & kFromMinusY) ? 1 : 0);
    return sf::Vector2i(dx, dy);
}

bool CShortestPaths::GetStep(const CAIOrders& orders, sf::Vector2f& point) const
{
    if (mCells.empty() || mCellWidth <= 0.0f || mCellHeight <= 0.0f)
        return false;
    // Where the monster's box starts, and the steps of that box given back
    // as the points its centre goes to: the body stays inside the cleared
    // box instead of hanging over its upper left edges into walls.
    const sf::Vector2f p = orders.GetPosition() - mBoxOffset;
    const float fx = std::floor(p.x / mCellWidth);
    const float fy = std::floor(p.y / mCellHeight);
    if (!(fx >= 0.0f && fx < static_cast<float>(mWidth) && fy >= 0.0f && fy < static_cast<float>(mHeight)))
        return false;
    const sf::Vector2i c(static_cast<int>(fx), static_cast<int>(fy));
    const sf::Vector2i d = Direction(GetCell(c.x, c.y));
    if (d.x == 0 && d.y == 0)
        return false;
    const sf::Vector2i n = c + d;
    if (n.x < 0 || n.y < 0 || n.x >= mWidth || n.y >= mHeight)
        return false;
    const auto corner = [this](const sf::Vector2i& cell) {
        return sf::Vector2f(static_cast<float>(cell.x) * mCellWidth,
                            static_cast<float>(cell.y) * mCellHeight);
    };
    point = corner(n);
    const sf::Vector2i d2 = Direction(GetCell(n.x, n.y));
    if (d.x * d2.x + d.y * d2.y != 0 || VectorLength(point - p) < kNearCorner)
    {
        const sf::Vector2i further = n + d2;
        if (further.x >= 0 && further.y >= 0 && further.x < mWidth && further.y < mHeight)
            point = corner(further);
    }
    point += mBoxOffset;
    return true;
}
