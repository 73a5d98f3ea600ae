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

    Vector getPosition() const;
    /// Places the object without any collision test.
    void setPosition(Vector position);

    Vector getDirection() const;
    void setDirection(Vector direction);
    float getSpeed() const;
    void setSpeed(float speed);
    /// direction × speed, component by component.
    Vector getVelocity() const;
    /// Speed becomes the length of velocity, direction the velocity divided by it.
    void setVelocity(Vector velocity);

    int getAltitude() const;
    void setAltitude(int altitude);
    Solidness getSolidness() const;
    void setSolidness(Solidness solidness);
    Box getBox() const;
    void setBox(Box box);

    Animation getAnimation() const;
    /// Attaches the sprite with this label and takes its size as the box: 0, or -1 if unknown.
    int setSprite(const std::string &label);

protected:
    Animation &animation();

private:
    int altitude = 2;
    int id;
    std::string type = "Object";
    Vector position;
    Vector direction;
    float speed = 0.0f;
    Solidness solidness = Solidness::Solid;
    Animation anim;
    Box box;
};

/// The object's box placed as if the object stood at where.
Box worldBoxAt(const Object *object, Vector where);

} // namespace kv

#endif
