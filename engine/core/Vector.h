#ifndef KV_VECTOR_H
#define KV_VECTOR_H

namespace kv {

/// A position, size or velocity in world cells: x to the right, y downwards.
class Vector {
public:
    /// (0, 0).
    Vector() = default;
    /// (newX, newY).
    Vector(float newX, float newY) : x(newX), y(newY) {}

    /// The x component.
    float getX() const;
    /// The y component.
    float getY() const;
    /// Sets the x component.
    void setX(float x);
    /// Sets the y component.
    void setY(float y);

    /// Length of the vector.
    float getMagnitude() const;

    float x = 0.0f; ///< cells to the right
    float y = 0.0f; ///< cells downwards
};

/// True when both components are exactly equal.
bool operator==(const Vector &a, const Vector &b);
/// True when a component differs.
bool operator!=(const Vector &a, const Vector &b);

} // namespace kv

#endif
