/*
 * Axis-aligned boxes and their overlap test, which treats each axis as a separate pair of closed
 * intervals.
 */
#include "Box.h"

namespace kv {

Box::Box(Vector newCorner, float newWidth, float newHeight)
    : corner(newCorner), width(newWidth), height(newHeight)
{
}

Vector Box::getCorner() const { return corner; }
void Box::setCorner(Vector newCorner) { corner = newCorner; }
float Box::getWidth() const { return width; }
void Box::setWidth(float newWidth) { width = newWidth; }
float Box::getHeight() const { return height; }
void Box::setHeight(float newHeight) { height = newHeight; }

namespace {
// Either start must lie within the other span, ends included. For example, with a = 0, aLength =
// 2, b = 2 and bLength = 1, the test b <= a + aLength holds (2 <= 2), so touching spans overlap.
bool spansOverlap(float a, float aLength, float b, float bLength)
{
    return (b <= a && a <= b + bLength) || (a <= b && b <= a + aLength);
}
} // namespace

bool boxesOverlap(const Box &a, const Box &b)
{
    return spansOverlap(a.corner.x, a.width, b.corner.x, b.width)
        && spansOverlap(a.corner.y, a.height, b.corner.y, b.height);
}

} // namespace kv
