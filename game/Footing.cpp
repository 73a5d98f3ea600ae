/*
 * Holds the movement rules the hero and the bar share: probes that ask the world for collisions at
 * a point and test the first object's type, and the vertical velocity step.
 */
#include "Footing.h"

#include "WorldHelpers.h"

#include "WorldManager.h"

#include <algorithm>

namespace {
constexpr float GRAVITY = 0.06f;
constexpr float TERMINAL_SPEED = 2.0f;
} // namespace

bool groundBelow(const kv::Object *walker, kv::Vector p)
{
    const kv::Vector below(p.x, p.y + walker->getVelocity().y + 1);
    return firstIsOfType(kv::WorldManager::instance().getCollisions(walker, below), "Ground");
}

bool groundAbove(const kv::Object *walker, kv::Vector p, float headY)
{
    return firstIsOfType(kv::WorldManager::instance().getCollisions(walker, kv::Vector(p.x, headY)), "Ground");
}

float nextVerticalVelocity(float current, bool onGround, bool headBlocked, float &jumpVelocity)
{
    if (onGround)
        return jumpVelocity;
    // Under a ceiling, an upward velocity flips to falling at the same speed, so -1.5 becomes 1.5;
    // any other velocity becomes 1.
    if (headBlocked)
        return current < 0 ? -current : 1.0f;
    jumpVelocity = 0;
    return std::min(TERMINAL_SPEED, current + GRAVITY);
}
