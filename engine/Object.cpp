/*
 * Implements the world object. Each construction takes the next id from a file-level counter and
 * registers the object with the world, and destruction tells the world to forget it. Motion is
 * kept as a direction and a speed, with velocity derived from them in both directions. Attaching a
 * sprite also sizes the collision box from the sprite's dimensions.
 */
#include "Object.h"

#include "ResourceManager.h"
#include "Sprite.h"
#include "WorldManager.h"

#include <cmath>

namespace kv {

namespace {
// Ids start at 0 and only increase, so a deleted object's id is never handed out again.
int nextObjectId = 0;
}

// Runs before any derived constructor, so the world holds a pointer to a partly built object until
// construction finishes.
Object::Object() : id(nextObjectId++) { WorldManager::instance().addObject(this); }

// Runs after the derived destructor has finished, as the last step before the object's memory
// goes.
Object::~Object() { WorldManager::instance().forgetObject(this); }

// The default ignores every event and returns 0.
int Object::handleEvent(const Event *) { return 0; }

// Returns whatever the animation's draw returns for the current position.
int Object::draw() { return anim.draw(position); }

int Object::getId() const { return id; }
std::string Object::getType() const { return type; }
void Object::setType(const std::string &newType) { type = newType; }

Vector Object::getPosition() const { return position; }
void Object::setPosition(Vector where) { position = where; }

Vector Object::getDirection() const { return direction; }
void Object::setDirection(Vector newDirection) { direction = newDirection; }
float Object::getSpeed() const { return speed; }
void Object::setSpeed(float newSpeed) { speed = newSpeed; }

// Example: direction (0.6, 0.8) with speed 5 gives (3, 4).
Vector Object::getVelocity() const { return Vector(direction.x * speed, direction.y * speed); }

void Object::setVelocity(Vector velocity)
{
    // Example: velocity (3, 4) gives speed 5 and direction (0.6, 0.8). A zero velocity gives speed
    // 0 and stores (0, 0) as the direction, which avoids dividing by zero.
    speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    direction = speed > 0 ? Vector(velocity.x / speed, velocity.y / speed) : velocity;
}

int Object::getAltitude() const { return altitude; }
void Object::setAltitude(int newAltitude) { altitude = newAltitude; }
Solidness Object::getSolidness() const { return solidness; }
void Object::setSolidness(Solidness newSolidness) { solidness = newSolidness; }
Box Object::getBox() const { return box; }
void Object::setBox(Box newBox) { box = newBox; }

Animation Object::getAnimation() const { return anim; }
// Mutable access for derived classes, whereas getAnimation hands out a copy.
Animation &Object::animation() { return anim; }

int Object::setSprite(const std::string &label)
{
    // An unknown label leaves both the animation and the box unchanged.
    const Sprite *sprite = ResourceManager::instance().getSprite(label);
    if (!sprite)
        return -1;
    anim.setSprite(sprite);
    // Exact halves, unlike the whole-cell halves used when drawing.
    const float w = static_cast<float>(sprite->getWidth());
    const float h = static_cast<float>(sprite->getHeight());
    // Centres the box on the position. Example: a 5×3 sprite gives corner (-2.5, -1.5), width 5
    // and height 3.
    box = Box(Vector(-w * 0.5f, -h * 0.5f), w, h);
    return 0;
}

Box worldBoxAt(const Object *object, Vector where)
{
    Box box = object->getBox();
    return Box(Vector(where.x + box.corner.x, where.y + box.corner.y), box.width, box.height);
}

} // namespace kv
