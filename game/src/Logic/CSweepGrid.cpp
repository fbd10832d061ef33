/*
 * Files boxes by their centres in square cells and finds those that a query's extents reach. A
 * round begins with Reset, stages its boxes and calls Pack, which turns the counts per cell into
 * rows of one shared slot array; later changes go box by box. A box in a row exists twice, in its
 * place (reached by id) and as a copy in the slots (read by queries), so a change must reach both.
 * The occupancy bits, the box count and the largest half extent are kept in step, as Collect
 * chooses its cells by them.
 */
#include "Logic/CSweepGrid.h"

#include "Utils/VectorPaths.h"

#if HV_X86_VECTORS
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

namespace
{
// Room a row keeps beyond the boxes it was packed with, for those that
// move in during the sweep.
int RowCapacity(int count)
{
    // Half as many again and one more: 4 boxes get 7 slots, 1 box gets 2. The cap is the most a
    // cell's 16-bit capacity can hold; boxes beyond it go to the chain.
    const int room = count + count / 2 + 1;
    return std::min(room, static_cast<int>(std::numeric_limits<uint16_t>::max()));
}

static_assert(offsetof(CSweepGrid::Box, half) == offsetof(CSweepGrid::Box, position) + 2 * sizeof(float),
              "a box's centre and half extents lie side by side, one vector");
} // namespace

void CSweepGrid::Reset(float cellSize, int columns, int rows)
{
    mInverseCellSize = 1.0f / cellSize;
    mColumns = columns;
    mRows = rows;
    mCount = 0;
    // Between resets this only grows. Removing the largest box leaves it as it is, which may widen
    // queries but never makes them miss a box.
    mLargest = 0.0f;
    // The same map keeps its cells: only those used last time are emptied.
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    if (mCells.size() != cells)
        mCells.assign(cells, Cell{});
    else
        for (int cell : mTouched)
            mCells[static_cast<size_t>(cell)] = Cell{};
    mTouched.clear();
    mWordsPerRow = (columns + 63) / 64;
    mOccupied.assign(static_cast<size_t>(mWordsPerRow) * static_cast<size_t>(rows), 0);
    mSlots.clear();
    mSlotIds.clear();
    mStaged.clear();
}

void CSweepGrid::UsePlaces(Place* first, size_t stride, size_t count)
{
    // Places in the grid's own memory are dropped here, so this has to come before the round's
    // first Stage.
    mOwnPlaces.clear();
    mPlaceBytes = reinterpret_cast<char*>(first);
    mPlaceStride = stride;
    mPlaceCount = count;
    mOwnsPlaces = false;
}

CSweepGrid::Place& CSweepGrid::PlaceOf(int id)
{
    const size_t at = static_cast<size_t>(id);
    // Only the grid's own memory grows; in an owner's memory the id must already be below the
    // count given. Growing can move every place, so a reference taken earlier does not outlive a
    // call with a new id.
    if (mOwnsPlaces && at >= mPlaceCount)
    {
        mOwnPlaces.resize(at + 1);
        mPlaceBytes = reinterpret_cast<char*>(mOwnPlaces.data());
        mPlaceCount = mOwnPlaces.size();
    }
    return At(id);
}

void CSweepGrid::Touch(Cell& cell, int index)
{
    // Must run before the chain's head is set. A cell that got no room from Pack is noted here, or
    // the next Reset of a map of the same size would leave its old chain in place.
    if (cell.capacity == 0 && cell.head < 0)
        mTouched.push_back(index);
}

void CSweepGrid::SetOccupied(int index, bool occupied)
{
    // With 100 columns a row takes 2 words, so cell 170 is row 1, column 70: word 1 * 2 + 1 = 3,
    // bit 6.
    const int row = index / mColumns;
    const int column = index - row * mColumns;
    uint64_t& word = mOccupied[static_cast<size_t>(row * mWordsPerRow + column / 64)];
    const uint64_t bit = uint64_t{1} << (column % 64);
    word = occupied ? word | bit : word & ~bit;
}

void CSweepGrid::Stage(int id, const Box& box, bool held)
{
    Place& place = PlaceOf(id);
    place.box = box;
    place.held = held;
    place.cell = CellOf(box.position);
    // Until Pack, a cell's begin counts its boxes.
    Cell& cell = mCells[static_cast<size_t>(place.cell)];
    // Held boxes are counted too, which is what reserves their room. Pack visits only marked
    // cells, so the first box has to mark its cell.
    if (cell.begin++ == 0)
    {
        mTouched.push_back(place.cell);
        SetOccupied(place.cell, true);
    }
    mStaged.push_back(id);
}

void CSweepGrid::Pack()
{
    // Rows laid out in the order of the cells, so that a query's cells lie
    // near each other in memory; the cells holding a box are those marked.
    int slots = 0;
    for (size_t word = 0; word < mOccupied.size(); ++word)
        for (uint64_t bits = mOccupied[word]; bits != 0; bits &= bits - 1)
        {
            const int row = static_cast<int>(word) / mWordsPerRow;
            const int column = (static_cast<int>(word) - row * mWordsPerRow) * 64 + std::countr_zero(bits);
            Cell& cell = mCells[static_cast<size_t>(column + row * mColumns)];
            // The count is read before the row's start overwrites it. Cells of 4 and 1 boxes get 7
            // and 2 slots, so their rows begin at 0 and 7 and the next one at 9.
            const int count = cell.begin;
            cell.capacity = static_cast<uint16_t>(RowCapacity(count));
            cell.begin = slots;
            slots += cell.capacity;
        }
    mSlots.resize(static_cast<size_t>(slots));
    mSlotIds.assign(static_cast<size_t>(slots), -1);
    for (int id : mStaged)
        if (!At(id).held)
            Insert(id, At(id).box);
    mStaged.clear();
    // A cell of held boxes only is looked at by no query until one comes in.
    for (int index : mTouched)
    {
        const Cell& cell = mCells[static_cast<size_t>(index)];
        SetOccupied(index, cell.size > 0 || cell.head >= 0);
    }
}

void CSweepGrid::Insert(int id, const Box& box)
{
    // The box passed may be the place's own, as from Pack and LetIn. Its id is then known already,
    // so PlaceOf does not move the memory under it.
    Place& place = PlaceOf(id);
    place.box = box;
    place.held = false;
    place.cell = CellOf(box.position);
    place.prev = -1;
    place.next = -1;
    ++mCount;
    mLargest = std::max({mLargest, box.half.x, box.half.y});
    Cell& cell = mCells[static_cast<size_t>(place.cell)];
    if (cell.size < cell.capacity)
    {
        place.slot = cell.begin + cell.size++;
        mSlots[static_cast<size_t>(place.slot)] = box;
        mSlotIds[static_cast<size_t>(place.slot)] = id;
    }
    else
    {
        Touch(cell, place.cell);
        place.slot = -1;
        // Joining at the front needs no walk along the chain.
        place.next = cell.head;
        if (cell.head >= 0)
            At(cell.head).prev = id;
        cell.head = id;
    }
    SetOccupied(place.cell, cell.size > 0 || cell.head >= 0);
}

void CSweepGrid::Remove(int id)
{
    Place& place = At(id);
    // A held box has no slot or chain link and is not in mCount, so there is nothing more to undo.
    if (place.held)
    {
        place.held = false;
        return;
    }
    // The cell comes from the place and not from the box's position, which the caller may already
    // have changed.
    Cell& cell = mCells[static_cast<size_t>(place.cell)];
    --mCount;
    if (place.slot < 0)
    {
        if (place.prev >= 0)
            At(place.prev).next = place.next;
        else
            cell.head = place.next;
        if (place.next >= 0)
            At(place.next).prev = place.prev;
        SetOccupied(place.cell, cell.size > 0 || cell.head >= 0);
        return;
    }
    // The row's last box fills the gap, and the chain's first the room left.
    const int last = cell.begin + cell.size - 1;
    // The box that fills the gap must have its place told the new slot, or its next move would
    // write over another box's copy.
    if (place.slot != last)
    {
        mSlots[static_cast<size_t>(place.slot)] = mSlots[static_cast<size_t>(last)];
        mSlotIds[static_cast<size_t>(place.slot)] = mSlotIds[static_cast<size_t>(last)];
        At(mSlotIds[static_cast<size_t>(place.slot)]).slot = place.slot;
    }
    --cell.size;
    SetOccupied(place.cell, cell.size > 0 || cell.head >= 0);
    if (cell.head >= 0)
    {
        // A chain exists only while its row is full, so exactly one slot is free now. The inner
        // Remove takes the chained path and goes no deeper, Insert finds the free slot, and mCount
        // ends unchanged by the pair.
        const int moved = cell.head;
        Remove(moved);
        Insert(moved, At(moved).box);
    }
}

void CSweepGrid::Move(int id, const Box& box)
{
    Place& place = At(id);
    // The cell is not worked out here: LetIn files the box by wherever it has got to by then.
    if (place.held)
    {
        place.box = box;
        return;
    }
    if (CellOf(box.position) != place.cell)
    {
        // Remove leaves this place's box alone, so the new values survive even when the argument
        // refers to that same box.
        Remove(id);
        Insert(id, box);
        return;
    }
    place.box = box;
    // A box can grow without leaving its cell; a query reaching only its edge would otherwise skip
    // that cell.
    mLargest = std::max({mLargest, box.half.x, box.half.y});
    if (place.slot >= 0)
        mSlots[static_cast<size_t>(place.slot)] = box;
}

void CSweepGrid::Hold(int id, const Box& box)
{
    // The box must not be filed at this point: its slot or chain link is not undone here, and
    // queries would go on finding it.
    Place& place = PlaceOf(id);
    place.box = box;
    place.held = true;
}

void CSweepGrid::LetIn(int id)
{
    // The bound is tested first, as an id never given to the grid may lie past the end of its
    // places.
    if (static_cast<size_t>(id) < mPlaceCount && At(id).held)
        Insert(id, At(id).box);
}

void CSweepGrid::Collect(sf::Vector2f position, sf::Vector2f half, float margin, const int32_t* thresholds,
                         std::vector<const Box*>& out, size_t& count) const
{
    if (mCount == 0)
        return;
    const float nearX = half.x + margin;
    const float nearY = half.y + margin;
    // Boxes are filed by centre, so the range is widened by the largest half extent. At x 10 with
    // half 0.5, margin 0.25, largest 1 and cells of 2, it runs from 8.25 to 11.75: columns 4 to 5.
    const int column0 = ClampedCell(position.x - nearX - mLargest, mInverseCellSize, mColumns);
    const int column1 = ClampedCell(position.x + nearX + mLargest, mInverseCellSize, mColumns);
    const int row0 = ClampedCell(position.y - nearY - mLargest, mInverseCellSize, mRows);
    const int row1 = ClampedCell(position.y + nearY + mLargest, mInverseCellSize, mRows);
    // Evaluated whole, without a branch on any part.
#if HV_X86_VECTORS
    // The centre and half extents are one vector, tested on both axes at
    // once.
    const __m128 centre = _mm_setr_ps(position.x, position.y, 0.0f, 0.0f);
    const __m128 near = _mm_setr_ps(nearX, nearY, 0.0f, 0.0f);
    // Clears the sign bit of each lane, which gives the absolute distance.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(INT32_MAX));
    auto passes = [&](const Box& box) -> bool
    {
        const __m128 lanes = _mm_loadu_ps(&box.position.x);
        // The upper two lanes, the half extents, are brought down beside the centre's lanes. The
        // comparison is strict, so a box that just touches the widened extents is left out.
        const __m128 reach = _mm_add_ps(_mm_movehl_ps(lanes, lanes), near);
        const __m128 inside = _mm_cmplt_ps(_mm_and_ps(_mm_sub_ps(lanes, centre), magnitude), reach);
        // The two lanes of the axes; the others compare the half extents.
        return ((_mm_movemask_ps(inside) & 3) == 3) & (box.order > thresholds[box.node]);
    };
#else
    auto passes = [&](const Box& box) -> bool
    {
        const bool insideX = std::fabs(box.position.x - position.x) < box.half.x + nearX;
        const bool insideY = std::fabs(box.position.y - position.y) < box.half.y + nearY;
        return insideX & insideY & (box.order > thresholds[box.node]);
    };
#endif
    auto collectCell = [&](int index)
    {
        // Room for the whole row is made first, since even a failing box is written. The write
        // pointer is taken after the resize, which may move the storage.
        const Cell& cell = mCells[static_cast<size_t>(index)];
        if (out.size() < count + cell.size)
            out.resize(std::max(out.size() * 2, count + cell.size));
        // Without a branch per box: every box is written, and kept only when
        // it passes.
        const Box** write = out.data() + count;
        const Box* boxes = mSlots.data() + cell.begin;
        // If the second of three boxes fails, the third is written over it and the count rises by
        // two.
        for (int s = 0; s < cell.size; ++s)
        {
            *write = boxes + s;
            write += passes(boxes[s]) ? 1 : 0;
        }
        count = static_cast<size_t>(write - out.data());
        for (int id = cell.head; id >= 0;)
        {
            // A chained box has no copy in the slots, so the one in its place is tested and handed
            // out.
            const Place& place = At(id);
            if (passes(place.box))
            {
                if (out.size() <= count)
                    out.resize(std::max<size_t>(out.size() * 2, 16));
                out[count++] = &place.box;
            }
            id = place.next;
        }
    };
    for (int row = row0; row <= row1; ++row)
    {
        const uint64_t* words =
            mOccupied.data() + static_cast<size_t>(row) * static_cast<size_t>(mWordsPerRow);
        // Only the cells holding a box, found by their bits: most of those
        // round a query hold none.
        for (int word = column0 / 64; word <= column1 / 64; ++word)
        {
            // For columns 70 to 75 only word 1 is read: the first mask drops bits 0 to 5 and the
            // second keeps bits 0 to 11. A last column at bit 63 needs no second mask, and
            // building one would shift by 64, which is undefined.
            uint64_t bits = words[word];
            if (word == column0 / 64)
                bits &= ~uint64_t{0} << (column0 % 64);
            if (word == column1 / 64 && column1 % 64 != 63)
                bits &= (uint64_t{1} << (column1 % 64 + 1)) - 1;
            for (; bits != 0; bits &= bits - 1)
                collectCell(word * 64 + std::countr_zero(bits) + row * mColumns);
        }
    }
}
