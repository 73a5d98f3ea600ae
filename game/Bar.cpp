/*
 * A walking object that shadows the hero's jump. Pressing Space starts a charge while the hero is
 * ready and on the ground, and releasing it turns the charge into a jump velocity. Each step it
 * looks the hero up again, grows the charge, senses ground and ceiling, then sets its velocity
 * from the walk and the shared nextVerticalVelocity.
 */
#include "Bar.h"

#include "Footing.h"
#include "Hero.h"
#include "Reticle.h"
#include "WorldHelpers.h"

#include "EventKeyboard.h"
#include "EventStep.h"
#include "WorldManager.h"

#include <iostream>

namespace {
// The cap keeps the jump velocity between -1.2 and -2.2.
constexpr float MAX_CHARGE = 100.0f;
constexpr double HEAD_PROBE = 1.33;
} // namespace

Bar::Bar()
{
    setSprite("bar");
    std::cout << getAnimation().getSlowdownCount();
    setType("Bar");
    setPosition(kv::Vector(7.0f, kv::WorldManager::instance().getBoundary().height / 2));
    reticle = Reticle::makeForOwner();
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
    // The bar walks wherever the keys say; only the hero looks at the ground ahead.
    if (walk.handle(event, true, true) || event->getKey() != kv::KeyCode::Space)
        return;
    // Only Pressed and Released start or end a charge; other key actions do nothing.
    if (event->getKeyAction() == kv::KeyAction::Pressed)
        pressSpace();
    else if (event->getKeyAction() == kv::KeyAction::Released)
        releaseSpace();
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
    // A charge of 50 gives -1.7. Negative is upwards, and a bigger charge jumps harder.
    jumpVelocity = -1.2f - charge / 100.0f;
    chargeGrowing = false;
    charge = 0;
}

void Bar::step()
{
    const kv::Vector p = getPosition();
    // The hero is looked up again each step, so the bar follows whichever object of type "Hero" is
    // found last.
    findHero();
    growCharge();
    senseGroundAndHead(p);
    const float vx = walk.getVelocity();
    const float vy = verticalVelocity();
    setVelocity(kv::Vector(vx, vy));
}

void Bar::findHero() { hero = kv::ObjectRef(lastObjectOfType("Hero")); }

const Hero *Bar::liveHero() const { return hero.getAs<Hero>(); }

void Bar::growCharge()
{
    if (!chargeGrowing)
        return;
    // At one unit per step, a charge reaches the cap after 100 steps.
    charge = charge + 1;
    if (charge > MAX_CHARGE)
        charge = MAX_CHARGE;
}

void Bar::senseGroundAndHead(kv::Vector p)
{
    // headBlocked keeps its value while the bar stands on something.
    onGround = groundBelow(this, p);
    // The ceiling is probed 1.33 cells above the bar's position taken at the start of the step.
    if (!onGround)
        headBlocked = groundAbove(this, p, static_cast<float>(static_cast<double>(p.y) - HEAD_PROBE));
}

// The new vertical speed builds on the current one, together with the ground and head flags set
// earlier in this step.
float Bar::verticalVelocity() { return nextVerticalVelocity(getVelocity().y, onGround, headBlocked, jumpVelocity); }
