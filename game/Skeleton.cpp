/*
 * Keeps a skeleton in place and counts down to its next shot on every step. When the hero is
 * within 50 cells and the countdown has reached zero, it fires an arrow from its own position
 * toward the hero's and restarts the countdown at 50. Its collisions go to the hero's strike
 * check.
 */
#include "Skeleton.h"

#include "Arrow.h"
#include "Hero.h"
#include "WorldHelpers.h"

#include "EventCollision.h"
#include "EventStep.h"

#include <cmath>

namespace {
constexpr float RANGE = 50.0f;
}

Skeleton::Skeleton(Hero *target) : hero(target)
{
    setType("Skeleton");
    setSprite("skeleton");
}

int Skeleton::getFireCountdown() const { return fireCountdown; }

int Skeleton::handleEvent(const kv::Event *event)
{
    if (event->getType() == kv::STEP_EVENT) {
        step();
        return 1;
    }
    if (event->getType() == kv::COLLISION_EVENT) {
        const auto *collision = static_cast<const kv::EventCollision *>(event);
        Hero::strikeByEnemy(collision->getMovingObject(), collision->getOtherObject());
        return 1;
    }
    return 0;
}

void Skeleton::step()
{
    // The countdown runs even without a hero or out of range, so a skeleton that is ready shoots
    // as soon as the hero comes within range.
    countDown(fireCountdown);
    // Once the hero is gone there is nothing to aim at.
    const kv::Object *target = hero.get();
    if (!target)
        return;
    const kv::Vector p = getPosition();
    const kv::Vector aim = target->getPosition();
    const float dx = p.x - aim.x;
    const float dy = p.y - aim.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The test is inclusive: a hero 30 cells across and 40 down is exactly 50 away and is shot at.
    if (distance <= RANGE && fireCountdown <= 0) {
        new Arrow(p, aim);
        fireCountdown = fireInterval;
    }
}
