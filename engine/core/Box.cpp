/*
 * Plain accessors over the public corner, width and height; none of them checks or clamps, so
 * negative sizes pass through.
 */
#include "Box.h"

namespace kv {

Vector Box::getCorner() const { return corner; }
void Box::setCorner(Vector newCorner) { corner = newCorner; }
float Box::getWidth() const { return width; }
void Box::setWidth(float newWidth) { width = newWidth; }
float Box::getHeight() const { return height; }
void Box::setHeight(float newHeight) { height = newHeight; }

} // namespace kv
