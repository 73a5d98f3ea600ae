/*
 * A bat starts flying left at one cell per step and, on any collision with a Wall, reverses its
 * horizontal velocity and keeps the vertical one.
 */
#include "Bat.h"

#include "WorldHelpers.h"

#include "EventCollision.h"

Bat::Bat()
{
    setType("Bat");
    setSprite("bat");
    setVelocity(kv::Vector(-1.0f, 0.0f));
}

int Bat::handleEvent(const kv::Event *event)
{
    if (event->getType() != kv::COLLISION_EVENT)
        return 0;
    const auto *collision = static_cast<const kv::EventCollision *>(event);
    if (eitherIsOfType(collision->getMovingObject(), collision->getOtherObject(), "Wall")) {
        const kv::Vector v = getVelocity();
        setVelocity(kv::Vector(-v.x, v.y));
    }
    return 1;
}
