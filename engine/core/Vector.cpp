/*
 * Accessors for the two public components, the Euclidean length, and equality that compares floats
 * exactly, with no tolerance for rounding.
 */
#include "Vector.h"

#include <cmath>

namespace kv {

float Vector::getX() const { return x; }
float Vector::getY() const { return y; }
void Vector::setX(float newX) { x = newX; }
void Vector::setY(float newY) { y = newY; }

// For example, (3, 4) gives 5.
float Vector::getMagnitude() const { return std::sqrt(x * x + y * y); }

bool operator==(const Vector &a, const Vector &b) { return a.x == b.x && a.y == b.y; }
bool operator!=(const Vector &a, const Vector &b) { return !(a == b); }

} // namespace kv
