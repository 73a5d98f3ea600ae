#ifndef KV_BOX_H
#define KV_BOX_H

#include "Vector.h"

namespace kv {

/// An axis-aligned rectangle in cells: a corner, a width and a height.
/// An object's own box is relative to its position; the boundary and the view are absolute.
class Box {
public:
    Box() = default;
    Box(Vector corner, float width, float height);

    Vector getCorner() const;
    void setCorner(Vector corner);
    float getWidth() const;
    void setWidth(float width);
    float getHeight() const;
    void setHeight(float height);

    Vector corner;
    float width = 0.0f;
    float height = 0.0f;
};

/// True when the boxes overlap in x and in y, both ends inclusive: touching counts.
bool boxesOverlap(const Box &a, const Box &b);

} // namespace kv

#endif
