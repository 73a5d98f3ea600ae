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
        strikeHero(collision->getMovingObject(), collision->getOtherObject());
        return 1;
    }
    return 0;
}

void Skeleton::step()
{
    countDown(fireCountdown);
    // Once the hero is gone there is nothing to aim at.
    if (!Hero::isAlive(hero))
        return;
    const kv::Vector p = getPosition();
    const kv::Vector target = hero->getPosition();
    const float dx = p.x - target.x;
    const float dy = p.y - target.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= RANGE && fireCountdown <= 0) {
        new Arrow(p, target);
        fireCountdown = fireInterval;
    }
}
