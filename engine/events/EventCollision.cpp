/*
 * Builds the event a moving object and the object it overlapped both receive. Both pointers are
 * stored as given, and the default constructor leaves them null.
 */
#include "EventCollision.h"

namespace kv {

EventCollision::EventCollision() { setType(COLLISION_EVENT); }

EventCollision::EventCollision(Object *moving, Object *other, Vector where)
    : position(where), movingObject(moving), otherObject(other)
{
    setType(COLLISION_EVENT);
}

Object *EventCollision::getMovingObject() const { return movingObject; }
Object *EventCollision::getOtherObject() const { return otherObject; }
Vector EventCollision::getPosition() const { return position; }

} // namespace kv
