#include "Bar.h"

#include "Hero.h"
#include "Reticle.h"
#include "WorldHelpers.h"

#include "EventKeyboard.h"
#include "EventStep.h"
#include "WorldManager.h"

#include <algorithm>
#include <iostream>

namespace {
constexpr float WALK_SPEED = 0.9f;
constexpr float GRAVITY = 0.06f;
constexpr float TERMINAL_SPEED = 2.0f;
constexpr float MAX_CHARGE = 100.0f;
constexpr double HEAD_PROBE = 1.33;
} // namespace

Bar::Bar()
{
    setSprite("bar");
    std::cout << getAnimation().getSlowdownCount();
    setType("Bar");
    setPosition(kv::Vector(7.0f, kv::WorldManager::instance().getBoundary().height / 2));
    // Never removed by the bar: the world frees it when it stops.
    reticle = new Reticle;
    reticle->draw();
}

Bar::~Bar() { std::cout << "Should be deleted"; }

float Bar::getCharge() const { return charge; }
float Bar::getJumpVelocity() const { return jumpVelocity; }

int Bar::handleEvent(const kv::Event *event)
{
    if (event->getType() == kv::KEYBOARD_EVENT) {
        handleKey(static_cast<const kv::EventKeyboard *>(event));
        return 1;
    }
    if (event->getType() == kv::STEP_EVENT) {
        step();
        return 1;
    }
    return 0;
}

void Bar::handleKey(const kv::EventKeyboard *event)
{
    const bool pressed = event->getKeyAction() == kv::KeyAction::Pressed;
    const bool released = event->getKeyAction() == kv::KeyAction::Released;
    switch (event->getKey()) {
    case kv::KeyCode::Space:
        if (pressed)
            pressSpace();
        else if (released)
            releaseSpace();
        break;
    case kv::KeyCode::A:
        if (pressed) {
            leftHeld = true;
            walkVelocity = -WALK_SPEED;
        } else if (released) {
            leftHeld = false;
            if (!rightHeld)
                walkVelocity = 0;
        }
        break;
    case kv::KeyCode::D:
        if (pressed) {
            rightHeld = true;
            walkVelocity = WALK_SPEED;
        } else if (released) {
            rightHeld = false;
            if (!leftHeld)
                walkVelocity = 0;
        }
        break;
    default:
        break;
    }
}

// The bar sees each Space event before the hero does, so it reads the hero's
// flags as they are just before the hero decides.
void Bar::pressSpace()
{
    const Hero *h = liveHero();
    if (!h || !h->isJumpReady() || !h->isOnGround())
        return;
    setSprite("barPower");
    chargeGrowing = true;
}

void Bar::releaseSpace()
{
    const Hero *h = liveHero();
    if (!h || !h->isCharging() || !h->isOnGround())
        return;
    setSprite("bar");
    jumpVelocity = -1.2f - charge / 100.0f;
    chargeGrowing = false;
    charge = 0;
}

void Bar::step()
{
    const kv::Vector p = getPosition();
    findHero();
    growCharge();
    senseGroundAndHead(p);
    const float vx = walkVelocity;
    const float vy = verticalVelocity();
    setVelocity(kv::Vector(vx, vy));
}

void Bar::findHero() { hero = dynamic_cast<Hero *>(lastObjectOfType("Hero")); }

const Hero *Bar::liveHero() const { return Hero::isAlive(hero) ? hero : nullptr; }

void Bar::growCharge()
{
    if (!chargeGrowing)
        return;
    charge = charge + 1;
    if (charge > MAX_CHARGE)
        charge = MAX_CHARGE;
}

void Bar::senseGroundAndHead(kv::Vector p)
{
    const kv::WorldManager &world = kv::WorldManager::instance();
    if (firstIsOfType(world.getCollisions(this, kv::Vector(p.x, p.y + getVelocity().y + 1)), "Ground")) {
        onGround = true;
        return;
    }
    onGround = false;
    const float above = static_cast<float>(static_cast<double>(p.y) - HEAD_PROBE);
    headBlocked = firstIsOfType(world.getCollisions(this, kv::Vector(p.x, above)), "Ground");
}

float Bar::verticalVelocity()
{
    const float current = getVelocity().y;
    if (onGround)
        return jumpVelocity;
    if (headBlocked)
        return current < 0 ? -current : 1.0f;
    jumpVelocity = 0;
    return std::min(TERMINAL_SPEED, current + GRAVITY);
}
