#ifndef CSWEEPGRID_H
#define CSWEEPGRID_H

#include <SFML/System/Vector2.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class CPhysical;

// One grid of the collision sweep's index: square cells over the map, each
// holding the boxes whose centres lie in it. A cell's boxes sit side by side
// in one array, with room to spare for those that move in during a sweep, so
// that a query reads them in a row; a box that finds its cell full waits in
// the cell's chain until the grid is packed again.
class CSweepGrid
{
public:
    // What a query tests of a box: its centre, half extents, and the node
    // and order that decide whether a walk looks at it (a query takes a box
    // whose order is above its node's threshold); and the physical it stands
    // for.
    struct Box
    {
        sf::Vector2f position;
        sf::Vector2f half;
        int node = 0;
        int32_t order = 0;
        CPhysical* physical = nullptr;
    };

    // Where a box sits: the box, and its cell and slot in the row (-1 while
    // chained or held).
    struct Place
    {
        Box box;
        int cell = -1;
        int slot = -1;
        int prev = -1;
        int next = -1;
        bool held = false;
    };
    // From now on the place of id k lies `stride` bytes after that of k - 1,
    // from `first` on, in memory the owner keeps (so that what the owner
    // knows of a box shares the box's line); ids stay below `count`. Several
    // grids may share that memory while each id is filed in one of them.
    // Until then, a grid keeps the places in memory of its own.
    void UsePlaces(Place* first, size_t stride, size_t count);

    // Forgets every box and sets the cells; the memory of the same size is
    // kept.
    void Reset(float cellSize, int columns, int rows);
    // Boxes given before Pack are laid out together; ids are small numbers,
    // one per box. A held box has room in its row but is found by no query
    // until it is let in.
    void Stage(int id, const Box& box, bool held = false);
    void Pack();
    // After Pack: a box added, taken out, or given a new place or size.
    void Insert(int id, const Box& box);
    void Remove(int id);
    void Move(int id, const Box& box);
    // Gives the box a new centre when it stays in its cell (a held box, in
    // no cell yet, always does); false, and nothing changed, when it would
    // leave it.
    bool MoveWithinCell(int id, sf::Vector2f position)
    {
        // The common push of a sweep: inline, as every push moves two.
        Place& place = At(id);
        if (!place.held && CellOf(position) != place.cell)
            return false;
        place.box.position = position;
        if (!place.held && place.slot >= 0)
            mSlots[static_cast<size_t>(place.slot)].position = position;
        return true;
    }
    // After Pack: a box kept out of queries, as if staged held; a held box
    // let in (a box not held is left as it is).
    void Hold(int id, const Box& box);
    void LetIn(int id);

    bool IsEmpty() const { return mCount == 0; }
    // Appends the boxes whose extents reach within `margin` of the given
    // ones and whose order is above `thresholds[node]` to the first `count`
    // of `out` (which only grows, so that a query does not fill it first).
    // The boxes are the grid's own, as they are until it changes.
    void Collect(sf::Vector2f position, sf::Vector2f half, float margin, const int32_t* thresholds,
                 std::vector<const Box*>& out, size_t& count) const;

private:
    struct Cell
    {
        int begin = 0;
        uint16_t size = 0;
        uint16_t capacity = 0;
        // The first box of the chain of those the row had no room for.
        int head = -1;
    };

    Place& At(int id)
    {
        return *reinterpret_cast<Place*>(mPlaceBytes + static_cast<size_t>(id) * mPlaceStride);
    }
    const Place& At(int id) const
    {
        return *reinterpret_cast<const Place*>(mPlaceBytes + static_cast<size_t>(id) * mPlaceStride);
    }
    // The place of a box, made when the id is new (in the grid's own
    // memory).
    Place& PlaceOf(int id);
    // The cell of a coordinate, clamped to the grid: boxes off the map sit
    // in the edge cells, which every query reaching past the edge looks at.
    // On the clamped, non-negative value truncation is the floor; filing and
    // queries share it, so the cells they find agree.
    static int ClampedCell(float value, float inverseCellSize, int cells)
    {
        return static_cast<int>(std::clamp(value * inverseCellSize, 0.0f, static_cast<float>(cells - 1)));
    }
    int CellOf(sf::Vector2f position) const
    {
        return ClampedCell(position.x, mInverseCellSize, mColumns) +
               ClampedCell(position.y, mInverseCellSize, mRows) * mColumns;
    }
    void Touch(Cell& cell, int index);
    // Sets the cell's bit in the map of cells holding any box.
    void SetOccupied(int index, bool occupied);

    float mInverseCellSize = 1.0f;
    int mColumns = 0;
    int mRows = 0;
    int mCount = 0;
    // The largest half extent filed since the last Reset.
    float mLargest = 0.0f;
    std::vector<Cell> mCells;
    // A bit per cell, a row of words per row of cells: set while it holds a
    // box, so that a query reads no empty cell.
    std::vector<uint64_t> mOccupied;
    int mWordsPerRow = 0;
    // Cells given room or a chain since the last Reset (may repeat).
    std::vector<int> mTouched;
    std::vector<Box> mSlots;
    std::vector<int> mSlotIds;
    // The places: the grid's own, or its owner's.
    std::vector<Place> mOwnPlaces;
    char* mPlaceBytes = nullptr;
    size_t mPlaceStride = sizeof(Place);
    size_t mPlaceCount = 0;
    bool mOwnsPlaces = true;
    std::vector<int> mStaged;
};

#endif
