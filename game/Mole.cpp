/*
 * Drives a mole on each step and each collision. Until it touches Ground it only falls, gaining
 * 0.03 of downward speed per step. Each Ground collision sets it walking rightward at 0.3 with no
 * vertical speed, and a Wall collision turns it around. While it walks, a probe just below it
 * decides whether ground remains, and losing the ground turns it back. Every collision is also
 * passed to the hero's strike check.
 */
#include "Mole.h"

#include "Hero.h"
#include "WorldHelpers.h"

#include "EventCollision.h"
#include "EventStep.h"
#include "WorldManager.h"

namespace {
constexpr double GRAVITY = 0.03;
constexpr double PROBE_BELOW = 1.33;
constexpr float WALK_SPEED = 0.3f;
} // namespace

Mole::Mole()
{
    setType("Mole");
    setSprite("mole-right");
}

bool Mole::isOnGround() const { return onGround; }
bool Mole::isWalking() const { return walking; }

int Mole::handleEvent(const kv::Event *event)
{
    if (event->getType() == kv::STEP_EVENT) {
        step();
        return 1;
    }
    if (event->getType() == kv::COLLISION_EVENT) {
        collide(static_cast<const kv::EventCollision *>(event));
        return 1;
    }
    return 0;
}

void Mole::step()
{
    // This is refreshed on every step, walking or not, so isOnGround reports the latest probe.
    onGround = probeFindsGround();
    if (walking) {
        if (!onGround)
            turnAround();
        // A walking mole gets no gravity, so it keeps the zero vertical speed that the Ground
        // collision gave it.
        return;
    }
    const kv::Vector v = getVelocity();
    setVelocity(kv::Vector(v.x, static_cast<float>(static_cast<double>(v.y) + GRAVITY)));
}

void Mole::collide(const kv::EventCollision *event)
{
    const kv::Object *a = event->getMovingObject();
    const kv::Object *b = event->getOtherObject();
    Hero::strikeByEnemy(a, b);
    if (eitherIsOfType(a, b, "Ground")) {
        walking = true;
        setVelocity(kv::Vector(WALK_SPEED, 0.0f));
        setSprite("mole-right");
    }
    if (eitherIsOfType(a, b, "Wall"))
        turnAround();
}

void Mole::turnAround()
{
    const kv::Vector v = getVelocity();
    setVelocity(kv::Vector(-v.x, v.y));
    // The sprite follows the new direction: a speed of 0.3 becomes -0.3 and shows "mole".
    setSprite(getVelocity().x > 0 ? "mole-right" : "mole");
}

bool Mole::probeFindsGround() const
{
    const kv::Vector p = getPosition();
    const float below = static_cast<float>(static_cast<double>(p.y) + PROBE_BELOW);
    // Only the first object reported at the probe point counts, so another object listed ahead of
    // the ground makes the probe fail.
    return firstIsOfType(kv::WorldManager::instance().getCollisions(this, kv::Vector(p.x, below)), "Ground");
}
