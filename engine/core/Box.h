#ifndef KV_BOX_H
#define KV_BOX_H

#include "Vector.h"

namespace kv {

/// An axis-aligned rectangle in cells: a corner, a width and a height.
/// An object's own box is relative to its position; the boundary and the view are absolute.
class Box {
public:
    /// An empty box at (0, 0).
    Box() = default;
    /// A box with its top-left corner and its size in cells.
    Box(Vector newCorner, float newWidth, float newHeight) : corner(newCorner), width(newWidth), height(newHeight) {}

    /// The top-left corner.
    Vector getCorner() const;
    /// Moves the top-left corner.
    void setCorner(Vector corner);
    /// The width in cells.
    float getWidth() const;
    /// Sets the width in cells.
    void setWidth(float width);
    /// The height in cells.
    float getHeight() const;
    /// Sets the height in cells.
    void setHeight(float height);

    Vector corner;       ///< top-left corner
    float width = 0.0f;  ///< width in cells
    float height = 0.0f; ///< height in cells
};

/// True when the spans [a, a + aLength] and [b, b + bLength] meet, ends included.
inline bool spansOverlap(float a, float aLength, float b, float bLength)
{
    return (b <= a && a <= b + bLength) || (a <= b && b <= a + aLength);
}

/// True when the boxes overlap in x and in y, both ends inclusive: touching counts.
/// Inline: the world tests every pair of moving objects each frame.
inline bool boxesOverlap(const Box &a, const Box &b)
{
    return spansOverlap(a.corner.x, a.width, b.corner.x, b.width)
           && spansOverlap(a.corner.y, a.height, b.corner.y, b.height);
}

} // namespace kv

#endif
