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
    /// Registers the new object with the world, with the next id and type "Object".
    Object();
    /// Unregisters the object from the world.
    virtual ~Object();

    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    /// Reacts to an event: 1 when acted on by game objects, 0 when ignored.
    virtual int handleEvent(const Event *event);

    /// Draws the object's animation at its position: -1 without a sprite.
    virtual int draw();

    /// True for objects placed on the screen rather than in the world (view
    /// objects): the world draws them in every altitude pass, wherever the view is.
    [[nodiscard]] virtual bool isOnScreen() const;

    /// A number unique to the object in this run.
    int getId() const;
    /// The name the game recognises the object by, "Object" unless set.
    std::string getType() const;
    /// Names the object's kind; compared exactly.
    void setType(const std::string &type);

    /// Where the object is, in cells; its sprite is drawn centred there, by
    /// whole cells (see setSprite() for the cells drawn and the box made).
    Vector getPosition() const { return position; }
    /// Places the object without any collision test.
    void setPosition(Vector position);

    /// The direction of motion; a unit vector once set through setVelocity().
    Vector getDirection() const { return direction; }
    /// Sets the direction as given, without normalising it.
    void setDirection(Vector direction);
    /// Cells per step along the direction.
    float getSpeed() const { return speed; }
    /// Sets the cells per step along the direction.
    void setSpeed(float speed);
    /// direction × speed, component by component.
    Vector getVelocity() const;
    /// Speed becomes the length of velocity, direction the velocity divided by it.
    void setVelocity(Vector velocity);

    /// The layer it is drawn in, 0 (first, behind) to 3 (last, in front); 2 unless set.
    int getAltitude() const { return altitude; }
    /// Chooses the layer; an object outside 0 to 3 is not drawn, unless it is a view object.
    void setAltitude(int altitude);
    /// How it takes part in collisions; Solid unless set.
    Solidness getSolidness() const { return solidness; }
    /// Sets how it takes part in collisions.
    void setSolidness(Solidness solidness);
    /// The box that collides, relative to the position.
    Box getBox() const { return box; }
    /// Sets the box that collides, relative to the position.
    void setBox(Box box);

    /// A copy of the object's place in its sprite.
    Animation getAnimation() const;
    /// Attaches the sprite with this label and takes its size as the box: 0, or -1 if unknown.
    ///
    /// The box is the sprite's exact size centred on the position: corner
    /// (−w/2, −h/2), w × h, in halves of cells. The cells drawn are centred by
    /// whole cells (Sprite::draw()), so for an odd size the box lies half a
    /// cell left of (or above) the cells drawn; for an even size they are the
    /// same. A cell at column c covers c to c + 1. At x = 10:
    ///
    /// | width | columns drawn | the cells span | the box spans |
    /// |---|---|---|---|
    /// | 1 | 10 | 10 to 11 | 9.5 to 10.5 |
    /// | 2 | 9, 10 | 9 to 11 | 9 to 11 |
    /// | 3 | 9 to 11 | 9 to 12 | 8.5 to 11.5 |
    /// | 4 | 8 to 11 | 8 to 12 | 8 to 12 |
    ///
    /// Rows follow the same rule with the height. A game that wants the box
    /// on the cells drawn sets it after this call: for odd sizes, a corner of
    /// (−(w − 1)/2, −(h − 1)/2).
    int setSprite(const std::string &label);

protected:
    /// The object's animation, for subclasses that change frames themselves.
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
