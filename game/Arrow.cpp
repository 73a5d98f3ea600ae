/*
 * Launches a projectile with a velocity aimed from shooter to target and counts down a lifetime in
 * steps. It marks itself for deletion when it leaves the world, touches a wall or ground, or runs
 * out of time. Hero::strikeByArrow decides whether a collision strikes the hero, and the boom
 * plays on a strike. Each deletion path leads through the destructor, which leaves an explosion
 * where the arrow was.
 */
#include "Arrow.h"

#include "Explosion.h"
#include "Hero.h"
#include "WorldHelpers.h"

#include "EventCollision.h"
#include "EventOut.h"
#include "EventStep.h"
#include "ResourceManager.h"
#include "WorldManager.h"

#include <cmath>

namespace {
constexpr float ARROW_SPEED = 0.75f;
constexpr float START_OFFSET_X = 3.0f;
constexpr int ARROW_LIFETIME = 300;

kv::Vector aimVelocity(kv::Vector shooter, kv::Vector aim)
{
    // The direction is scaled to unit length, then to speed: from (0, 0) towards (3, 4) the length
    // is 5, giving (0.45, 0.6). If aim equals shooter, the velocity is zero and the arrow waits
    // out its lifetime.
    kv::Vector d(aim.x - shooter.x, aim.y - shooter.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 0) {
        d.x = d.x / length;
        d.y = d.y / length;
    }
    return kv::Vector(d.x * ARROW_SPEED, d.y * ARROW_SPEED);
}
} // namespace

Arrow::Arrow(kv::Vector shooter, kv::Vector aim)
{
    const kv::Vector velocity = aimVelocity(shooter, aim);
    // The sound may be null, so the play call is guarded.
    boomSound = kv::ResourceManager::instance().getSound("boom");
    setType("Arrow");
    setSprite("arrow");
    setSolidness(kv::Solidness::Passable);
    setPosition(kv::Vector(shooter.x + START_OFFSET_X, shooter.y));
    lifetime = ARROW_LIFETIME;
    setVelocity(velocity);
}

Arrow::~Arrow()
{
    Explosion *explosion = new Explosion;
    explosion->setPosition(getPosition());
}

int Arrow::getLifetime() const { return lifetime; }

int Arrow::handleEvent(const kv::Event *event)
{
    const std::string type = event->getType();
    if (type == kv::OUT_EVENT) {
        kv::WorldManager::instance().markForDeletion(this);
        return 1;
    }
    if (type == kv::COLLISION_EVENT) {
        hit(static_cast<const kv::EventCollision *>(event));
        return 1;
    }
    if (type == kv::STEP_EVENT) {
        // At one per step, the arrow lasts 300 steps unless something ends it sooner.
        lifetime = lifetime - 1;
        if (lifetime <= 0)
            kv::WorldManager::instance().markForDeletion(this);
        return 1;
    }
    return 0;
}

void Arrow::hit(const kv::EventCollision *event)
{
    const kv::Object *a = event->getMovingObject();
    const kv::Object *b = event->getOtherObject();
    // The out event of a strike takes every arrow, this one included.
    if (Hero::strikeByArrow(a, b) && boomSound)
        boomSound->play(false);
    if (eitherIsOfType(a, b, "Wall"))
        kv::WorldManager::instance().markForDeletion(this);
    if (eitherIsOfType(a, b, "Ground"))
        kv::WorldManager::instance().markForDeletion(this);
}
