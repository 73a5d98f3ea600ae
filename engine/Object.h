#ifndef KV_OBJECT_H
#define KV_OBJECT_H

#include "Animation.h"
#include "Box.h"
#include "Event.h"
#include "Vector.h"

#include <string>

namespace kv {

/// How an object takes part in collisions.
enum class Solidness : int {
    Solid = 0,      ///< collides; a move between two solid objects is refused
    Passable = 1,   ///< collides, but never blocks a move
    Intangible = 2, ///< never collides, and its own moves are not tested
};

/// Base of everything in the world. Constructing an object registers it with
/// the world, which from then on owns it: only the world deletes objects.
class Object {
public:
    Object();
    virtual ~Object();

    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    /// Reacts to an event: 1 when acted on by game objects, 0 when ignored.
    virtual int handleEvent(const Event *event);

    /// Draws the object's animation at its position: -1 without a sprite.
    virtual int draw();

    int getId() const;
    std::string getType() const;
    void setType(const std::string &type);

    Vector getPosition() const { return position; }
    /// Places the object without any collision test.
    void setPosition(Vector position);

    Vector getDirection() const { return direction; }
    void setDirection(Vector direction);
    float getSpeed() const { return speed; }
    void setSpeed(float speed);
    /// direction × speed, component by component.
    Vector getVelocity() const;
    /// Speed becomes the length of velocity, direction the velocity divided by it.
    void setVelocity(Vector velocity);

    int getAltitude() const { return altitude; }
    void setAltitude(int altitude);
    Solidness getSolidness() const { return solidness; }
    void setSolidness(Solidness solidness);
    Box getBox() const { return box; }
    void setBox(Box box);

    Animation getAnimation() const;
    /// Attaches the sprite with this label and takes its size as the box: 0, or -1 if unknown.
    int setSprite(const std::string &label);

protected:
    Animation &animation();

private:
    // What a collision test reads sits together at the front of the object.
    Vector position;
    Box box;
    Solidness solidness = Solidness::Solid;
    int altitude = 2;
    Vector direction;
    float speed = 0.0f;
    int id;
    std::string type = "Object";
    Animation anim;
};

/// The object's box placed as if the object stood at where.
/// Inline: the world places every object's box for every move it tests.
inline Box worldBoxAt(const Object *object, Vector where)
{
    const Box box = object->getBox();
    return Box(Vector(where.x + box.corner.x, where.y + box.corner.y), box.width, box.height);
}

} // namespace kv

#endif
