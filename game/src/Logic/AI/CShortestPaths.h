#ifndef CSHORTESTPATHS_H
#define CSHORTESTPATHS_H

#include "IFrameListener.h"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CAIOrders;
class CWalkabilityGrid;

// A direction field over the current map's walkability grid: a breadth-first
// flood from the cell of one named physical marks, in every reachable cell
// within the range, the step back towards it for a moving box of the given
// clearance. Every monster chasing that physical looks up its own cell
// instead of searching. Rebuilt every interval while the game runs. Only the
// window of cells the range lets the flood touch is kept: four fields over
// a large map would otherwise hold megabytes of cells that never change.
class CShortestPaths : public IFrameListener
{
public:
    // Cell flags.
    static constexpr uint8_t kUnreached = 1;
    // Reached by a step in +x (the way back is -x), -x, +y, -y.
    static constexpr uint8_t kFromMinusX = 2;
    static constexpr uint8_t kFromPlusX = 4;
    static constexpr uint8_t kFromMinusY = 8;
    static constexpr uint8_t kFromPlusY = 16;
    static constexpr uint8_t kOrigin = 32;

    CShortestPaths();
    ~CShortestPaths() override;
    CShortestPaths(const CShortestPaths&) = delete;
    CShortestPaths& operator=(const CShortestPaths&) = delete;

    void FrameStarted(float secondsElapsed) override;
    // Floods the field anew from the named physical over the current map's
    // grid; without the physical or a grid no cell carries a direction.
    void Rebuild();
    // Floods over that grid.
    void Rebuild(const CWalkabilityGrid& grid);
    // The next point on the way from the block's position; false for none
    // (outside the field, unreached, or already at the origin). A box wider
    // than one cell is taken as centred on the position, and so is the
    // point given back.
    bool GetStep(const CAIOrders& orders, sf::Vector2f& point) const;

    // The flags of a cell of the field; a cell outside the window the last
    // flood could reach is unreached.
    uint8_t GetCell(int x, int y) const
    {
        const int wx = x - mWindowX;
        const int wy = y - mWindowY;
        if (wx < 0 || wy < 0 || wx >= mWindowWidth || wy >= mWindowHeight)
            return kUnreached;
        return mCells[Index(wx, wy)];
    }

    std::wstring mName;
    int mWidth = 0;
    int mHeight = 0;
    int mOriginX = 0;
    int mOriginY = 0;
    float mRange = 0.0f;
    float mClearance = 1.0f;
    float mTimer = 3.0f;
    float mInterval = 1.0f;

private:
    // Of a cell inside the window, in window coordinates.
    size_t Index(int wx, int wy) const
    {
        return static_cast<size_t>(wx) + static_cast<size_t>(wy) * static_cast<size_t>(mWindowWidth);
    }
    // Cells farther than this from the origin on one axis are out of range.
    static int CellsInRange(float range, float cellSize, int cells);
    bool Admit(const CWalkabilityGrid& grid, int cx, int cy, uint8_t flags);
    // The way back from a cell's flags; 0 on an axis whose two bits are
    // both set or clear.
    static sf::Vector2i Direction(uint8_t flags);

    // Box size in cells, fixed for one flood.
    int mBoxX = 0;
    int mBoxY = 0;
    // One cell in tiles, from the grid of the last rebuild.
    float mCellWidth = 0.0f;
    float mCellHeight = 0.0f;
    // From the centre of the moving box to the corner of its first cell,
    // in tiles; none for a box of one cell.
    sf::Vector2f mBoxOffset;
    // The cells the last flood could reach or mark, from (mWindowX,
    // mWindowY), row-major; empty when it reached none.
    int mWindowX = 0;
    int mWindowY = 0;
    int mWindowWidth = 0;
    int mWindowHeight = 0;
    std::vector<uint8_t> mCells;
    // Window indexes of the cells still to expand.
    std::vector<int> mQueue;
};

#endif
