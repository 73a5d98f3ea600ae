/*
 * Base game object: each one takes a sequential id and registers with the WorldManager when
 * constructed, then leaves it when destroyed. The setters for position, solidness and box tell the
 * world that placement changed, while direction, speed and altitude change silently. Velocity is
 * stored as a unit direction and a speed.
 */
#include "Object.h"

#include "ResourceManager.h"
#include "Sprite.h"
#include "WorldManager.h"

#include <cmath>

namespace kv {

namespace {
// Ids follow construction order, starting from 0.
int nextObjectId = 0;
}

Object::Object() : id(nextObjectId++) { WorldManager::instance().addObject(this); }

Object::~Object() { WorldManager::instance().forgetObject(this); }

int Object::handleEvent(const Event *) { return 0; }

int Object::draw() { return anim.draw(position); }

bool Object::isOnScreen() const { return false; }

int Object::getId() const { return id; }
std::string Object::getType() const { return type; }
void Object::setType(const std::string &newType) { type = newType; }

void Object::setPosition(Vector where)
{
    position = where;
    WorldManager::instance().placementChanged();
}

void Object::setDirection(Vector newDirection) { direction = newDirection; }
void Object::setSpeed(float newSpeed) { speed = newSpeed; }

Vector Object::getVelocity() const { return Vector(direction.x * speed, direction.y * speed); }

void Object::setVelocity(Vector velocity)
{
    // Splits velocity into length and unit direction; e.g. (3, 4) gives speed 5 and direction
    // (0.6, 0.8), while a zero velocity keeps direction (0, 0) and avoids dividing by zero.
    speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    direction = speed > 0 ? Vector(velocity.x / speed, velocity.y / speed) : velocity;
}

void Object::setAltitude(int newAltitude) { altitude = newAltitude; }
void Object::setSolidness(Solidness newSolidness)
{
    solidness = newSolidness;
    WorldManager::instance().placementChanged();
}
void Object::setBox(Box newBox)
{
    box = newBox;
    WorldManager::instance().placementChanged();
}

Animation Object::getAnimation() const { return anim; }
Animation &Object::animation() { return anim; }

int Object::setSprite(const std::string &label)
{
    const Sprite *sprite = ResourceManager::instance().getSprite(label);
    // An unknown label leaves the animation and the box as they were.
    if (!sprite)
        return -1;
    anim.setSprite(sprite);
    // Exact halves, unlike the whole-cell halves used when drawing.
    const float w = static_cast<float>(sprite->getWidth());
    const float h = static_cast<float>(sprite->getHeight());
    // Centres the box on the position; e.g. a 5 × 3 sprite gives the corner (-2.5, -1.5).
    setBox(Box(Vector(-w * 0.5f, -h * 0.5f), w, h));
    return 0;
}

} // namespace kv
