#ifndef KV_VECTOR_H
#define KV_VECTOR_H

namespace kv {

/// A position, size or velocity in world cells: x to the right, y downwards.
class Vector {
public:
    Vector() = default;
    Vector(float newX, float newY) : x(newX), y(newY) {}

    float getX() const;
    float getY() const;
    void setX(float x);
    void setY(float y);

    /// Length of the vector.
    float getMagnitude() const;

    float x = 0.0f;
    float y = 0.0f;
};

bool operator==(const Vector &a, const Vector &b);
bool operator!=(const Vector &a, const Vector &b);

} // namespace kv

#endif
