#ifndef GUI_BOX_H
#define GUI_BOX_H

#include <algorithm>

namespace GUI
{
// A rectangle by its four edges in screen pixels (y grows downwards), or four
// paddings in the same order.
struct Box
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    // Edges included.
    bool Contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    // The common part; an empty one keeps its right and bottom edges on its
    // left and top ones, never before them.
    Box Intersect(const Box& other) const
    {
        Box common{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                   std::min(bottom, other.bottom)};
        common.right = std::max(common.right, common.left);
        common.bottom = std::max(common.bottom, common.top);
        return common;
    }

    bool operator==(const Box& other) const = default;
};
} // namespace GUI

#endif
