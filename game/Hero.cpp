/*
 * The hero turns keyboard, step and collision events into motion, lives and sounds. Each step runs
 * a fixed sequence: hurt recovery, ground-ahead checks while crouching, air steering, score and
 * cooldown timers, sprite choice, charge growth, ground and ceiling probes, and then the new
 * velocity. After that, every Bar is moved under the hero. Space charges a jump and its release
 * fires it; out signals cost lives. Destruction leaves a game-over screen and explosions, and
 * deletes a bar and the reticle. The flags at file scope are shared by every hero.
 */
#include "Hero.h"

#include "Explosion.h"
#include "Footing.h"
#include "GameOver.h"
#include "Reticle.h"
#include "WorldHelpers.h"

#include "EventCollision.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventOut.h"
#include "EventStep.h"
#include "EventView.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "WorldManager.h"

#include <iostream>

namespace {

// y grows downward, so this negative value knocks the hero upward at 2 cells per step.
constexpr float BAT_KNOCK_UP = -2.0f;
// Charge grows by 2 per step and is reset to 0 once it passes 110. Steps 1 to 55 reach 110, step
// 56 gives 112 and resets, so a held charge cycles every 56 steps.
constexpr float MAX_CHARGE = 110.0f;
constexpr float CHARGE_PER_STEP = 2.0f;
// The crouch timer starts at 30. The crouch sprite shows while it is above 15, and the squat
// sprite while it is 15 down to 1.
constexpr float CROUCH_TIME = 30.0f;
constexpr float SQUAT_AFTER = 15.0f;
// When the cooldown reaches 0, jumpReady returns and the cooldown is reset to 40.
constexpr int JUMP_COOLDOWN = 40;
constexpr float SCORE_PERIOD = 100.0f;
// With y growing downward, y 10 or less is the top band of the world.
constexpr float OUT_LINE_Y = 10.0f;
const kv::Vector RESPAWN(70.0f, 70.0f);
// Bars sit 2 cells below the hero's position.
constexpr float BAR_BELOW = 2.0f;

// Kept for the whole process, shared by every hero and never reset: only the
// first recovery of a run takes 10 steps, every later one 2.
bool hurt = false;
int hurtCountdown = 10;
constexpr int LATER_HURT_STEPS = 2;
// A side's flag is false when a crouch found nothing 5 cells to that side; a mole's touch sets
// both back to true.
bool groundLeft = true;
bool groundRight = true;

kv::ObjectList probe(const kv::Object *object, kv::Vector where)
{
    return kv::WorldManager::instance().getCollisions(object, where);
}

} // namespace

Hero::Hero()
{
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    chargeUpSound = resources.getSound("chargeUp");
    boomSound = resources.getSound("boom");
    setSprite("hero");
    std::cout << getAnimation().getSlowdownCount();
    setType("Hero");
    // The hero starts 7 cells from the left edge at half the boundary's height, which is 50 with
    // the game's 160 by 100 boundary.
    setPosition(kv::Vector(7.0f, kv::WorldManager::instance().getBoundary().height / 2));
    reticle = Reticle::makeForOwner();
}

Hero::~Hero()
{
    std::cout << "Should be deleted";
    kv::WorldManager &world = kv::WorldManager::instance();
    const kv::Vector p = getPosition();

    carryBars();
    if (kv::Object *bar = lastObjectOfType("Bar"))
        world.markForDeletion(bar);

    new GameOver;
    // Sixteen explosions form a 4 by 4 grid around the hero's last position: x offsets from -8 to
    // 7, 5 apart, and y offsets from -5 to 4, 3 apart.
    for (int dx : {-8, -3, 2, 7}) {
        for (int dy : {-5, -2, 1, 4}) {
            Explosion *explosion = new Explosion;
            explosion->setPosition(kv::Vector(p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)));
        }
    }

    // The reticle may have left the world at a level change; it is still ours
    // to hand back, unless something else (the win) already had it deleted.
    if (kv::Object *ownReticle = reticle.get())
        world.markForDeletion(ownReticle);
}

bool Hero::strikeByEnemy(const kv::Object *moving, const kv::Object *other) { return strike(moving, other, true); }

bool Hero::strikeByArrow(const kv::Object *moving, const kv::Object *other) { return strike(moving, other, false); }

bool Hero::strike(const kv::Object *moving, const kv::Object *other, bool spareTheLastLife)
{
    // Either party may be the hero; if neither is, there is no strike.
    const kv::Object *touched = moving->getType() == "Hero" ? moving : other;
    if (touched->getType() != "Hero")
        return false;
    // An enemy strike is refused when the touched object is not a Hero instance or has no lives
    // left; an arrow strikes regardless.
    if (spareTheLastLife) {
        const auto *hero = dynamic_cast<const Hero *>(touched);
        if (!hero || hero->getLives() <= 0)
            return false;
    }
    // The strike reaches every object as an out event, and the hero's handleOut turns it into a
    // lost life.
    kv::WorldManager::instance().broadcast(kv::EventOut());
    return true;
}

int Hero::getLives() const { return lives; }
bool Hero::isJumpReady() const { return jumpReady; }
bool Hero::isOnGround() const { return onGround; }
bool Hero::isCharging() const { return charging; }

int Hero::handleEvent(const kv::Event *event)
{
    const std::string type = event->getType();
    if (type == kv::OUT_EVENT)
        return handleOut();
    if (type == kv::KEYBOARD_EVENT) {
        handleKey(static_cast<const kv::EventKeyboard *>(event));
        return 1;
    }
    if (type == kv::MOUSE_EVENT) {
        kv::LogManager::instance().log("MOUSE EVENT HAPPENED");
        return 1;
    }
    if (type == kv::STEP_EVENT) {
        step();
        return 1;
    }
    if (type == kv::COLLISION_EVENT) {
        handleCollision(static_cast<const kv::EventCollision *>(event));
        return 1;
    }
    return 0;
}

int Hero::handleOut()
{
    // Above the line the signal costs nothing: the hero is out of reach up there.
    if (getPosition().y <= OUT_LINE_Y)
        return 0;
    --lives;
    kv::WorldManager::instance().broadcast(kv::EventView("LIVES:", -1, true));
    // With lives left, the hero respawns at rest at (70, 70). Otherwise it is marked for deletion,
    // and its destructor shows game over.
    if (lives != 0) {
        setPosition(RESPAWN);
        setVelocity(kv::Vector(0, 0));
        return 1;
    }
    kv::WorldManager::instance().markForDeletion(this);
    return 0;
}

void Hero::handleKey(const kv::EventKeyboard *event)
{
    // On the ground the hero walks only towards a side whose ground flag holds.
    if (walk.handle(event, !onGround || groundLeft, !onGround || groundRight))
        return;
    const bool pressed = event->getKeyAction() == kv::KeyAction::Pressed;
    const bool released = event->getKeyAction() == kv::KeyAction::Released;
    if (event->getKey() == kv::KeyCode::Space) {
        if (pressed)
            pressSpace();
        else if (released)
            releaseSpace();
    } else if (event->getKey() == kv::KeyCode::Q && pressed) {
        // Q destroys the hero by the same path as losing the last life, ending in the game-over
        // screen.
        kv::WorldManager::instance().markForDeletion(this);
    }
}

void Hero::pressSpace()
{
    // A charge starts only when a jump is ready and the hero stands on ground. Accepting it also
    // makes the next jump wait a full 40 steps.
    if (!jumpReady || !onGround)
        return;
    playSound(chargeUpSound);
    chargeGrowing = true;
    crouchTimer = CROUCH_TIME;
    charging = true;
    jumpReady = false;
    jumpCooldown = JUMP_COOLDOWN;
}

void Hero::releaseSpace()
{
    // Released in the air, the charge goes on until a later release on the ground.
    if (!charging || !onGround)
        return;
    stopSound(chargeUpSound);
    // A full charge of 110 gives -0.6 - 1.1 = -1.7; no charge gives -0.6.
    jumpVelocity = -0.6f - charge / 100.0f;
    charging = false;
    chargeGrowing = false;
    charge = 0;
    playSound(kv::ResourceManager::instance().getSound("jump"));
}

void Hero::handleCollision(const kv::EventCollision *event)
{
    // The object checked is whichever side of the collision is not this hero.
    const kv::Object *other = event->getMovingObject() == this ? event->getOtherObject() : event->getMovingObject();
    const std::string type = other->getType();
    if (type == "Bat")
        knockedByBat();
    else if (type == "Mole")
        touchedByMole();
    else if (type == "Ground")
        touchingGround();
}

void Hero::knockedByBat()
{
    charging = false;
    setVelocity(kv::Vector(getVelocity().x, BAT_KNOCK_UP));
    // The knock makes the hero intangible, and sets hurt so that recoverFromHurt later makes it
    // solid again.
    setSolidness(kv::Solidness::Intangible);
    hurt = true;
    playSound(boomSound);
    stopSound(chargeUpSound);
    resetLastBarSprite();
}

void Hero::touchedByMole()
{
    // A mole's touch drops any charge, so a later release fires no jump.
    groundLeft = true;
    groundRight = true;
    stopSound(chargeUpSound);
    playSound(boomSound);
    resetLastBarSprite();
    charge = 0;
    chargeGrowing = false;
    charging = false;
}

void Hero::touchingGround()
{
    std::cout << "touching";
    const kv::Vector p = getPosition();
    if (probeFinds(kv::Vector(p.x - 1, p.y)) || probeFinds(kv::Vector(p.x + 1, p.y)))
        std::cout << "Side collision";
}

void Hero::step()
{
    const kv::Vector p = getPosition();
    // checkGroundAhead and steerInAir see onGround from the previous step, because
    // senseGroundAndHead updates it only later in this step.
    recoverFromHurt();
    checkGroundAhead(p);
    steerInAir();
    countScore();
    coolDownJump();
    chooseSprite(p);
    // The timer counts down on every step, so it goes negative between crouches until pressSpace
    // sets it back to 30.
    crouchTimer = crouchTimer - 1;
    growCharge();
    senseGroundAndHead(p);
    const float vx = horizontalVelocity(p);
    const float vy = verticalVelocity();
    setVelocity(kv::Vector(vx, vy));
    carryBars();
}

void Hero::recoverFromHurt()
{
    if (!hurt)
        return;
    --hurtCountdown;
    if (hurtCountdown == 0) {
        setSolidness(kv::Solidness::Solid);
        hurt = false;
        hurtCountdown = LATER_HURT_STEPS;
    }
}

void Hero::checkGroundAhead(kv::Vector p)
{
    // Only a crouch on the ground looks ahead; the flags then stay as found.
    if (!onGround || !charging)
        return;
    // Each side probe looks 5 cells out and 4.5 below for any object at all. Walking toward a side
    // where nothing is found is stopped.
    if (!probeFinds(kv::Vector(p.x - 5, p.y + 4.5f))) {
        std::cout << "Nothing ground left";
        groundLeft = false;
        if (walk.getVelocity() < 0)
            walk.setVelocity(0);
    } else {
        groundLeft = true;
    }
    if (!probeFinds(kv::Vector(p.x + 5, p.y + 4.5f))) {
        std::cout << "Nothing ground right";
        groundRight = false;
        if (walk.getVelocity() > 0)
            walk.setVelocity(0);
    } else {
        groundRight = true;
    }
}

void Hero::steerInAir()
{
    if (!onGround)
        walk.steerByHeldKey();
}

void Hero::countScore()
{
    scoreTimer = scoreTimer - 1;
    // The timer is reset to 100 and drops by whole steps, so it meets 0 exactly.
    if (scoreTimer == 0) {
        kv::WorldManager::instance().broadcast(kv::EventView("SCORE:", -1, true));
        scoreTimer = SCORE_PERIOD;
    }
}

void Hero::coolDownJump()
{
    countDown(jumpCooldown);
    if (jumpCooldown == 0) {
        jumpReady = true;
        jumpCooldown = JUMP_COOLDOWN;
    }
}

void Hero::chooseSprite(kv::Vector p)
{
    // Anything found 1.5 cells below counts as footing for the standing sprite; with nothing
    // there, the stretched hero-extend sprite shows.
    const bool somethingBelow = probeFinds(kv::Vector(p.x, p.y + 1.5f));
    if (charging) {
        // While charging with the timer at 0 or less, the sprite is left as it was.
        if (crouchTimer > SQUAT_AFTER) {
            std::cout << "Number1";
            setSprite("hero-crouch");
        } else if (crouchTimer > 0) {
            setSprite("hero-squat");
        }
        return;
    }
    setSprite(somethingBelow ? "hero" : "hero-extend");
}

void Hero::growCharge()
{
    if (!chargeGrowing)
        return;
    charge = charge + CHARGE_PER_STEP;
    if (charge > MAX_CHARGE)
        charge = 0;
}

void Hero::senseGroundAndHead(kv::Vector p)
{
    // headBlocked keeps its value while the hero stands on something.
    onGround = groundBelow(this, p);
    if (!onGround)
        headBlocked = groundAbove(this, p, p.y - 1);
}

float Hero::horizontalVelocity(kv::Vector p) const
{
    // A side probe 1 cell away that finds anything cancels walking toward that side. For example,
    // with something on the left, a walk velocity of -0.5 gives 0 while +0.5 passes; blocked on
    // both sides, the hero stops.
    const bool leftBlocked = probeFinds(kv::Vector(p.x - 1, p.y));
    const bool rightBlocked = probeFinds(kv::Vector(p.x + 1, p.y));
    if (leftBlocked && rightBlocked)
        return 0;
    const float walkVelocity = walk.getVelocity();
    if (leftBlocked && walkVelocity < 0)
        return 0;
    if (rightBlocked && walkVelocity > 0)
        return 0;
    return walkVelocity;
}

// On the ground this returns the stored jump velocity, 0 when none is stored. A stored value lasts
// until a free-flight step clears it.
float Hero::verticalVelocity() { return nextVerticalVelocity(getVelocity().y, onGround, headBlocked, jumpVelocity); }

void Hero::carryBars() const
{
    const kv::Vector p = getPosition();
    const kv::ObjectList objects = kv::WorldManager::instance().getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (objects.at(i)->getType() == "Bar")
            objects.at(i)->setPosition(kv::Vector(p.x, p.y + BAR_BELOW));
    }
}

bool Hero::probeFinds(kv::Vector where) const { return !probe(this, where).isEmpty(); }

// Only one bar gets the plain sprite back, ending its power display.
void Hero::resetLastBarSprite()
{
    if (kv::Object *bar = lastObjectOfType("Bar"))
        bar->setSprite("bar");
}

// A sound that failed to load is null and is skipped.
void Hero::playSound(kv::Sound *sound)
{
    if (sound)
        sound->play(false);
}

void Hero::stopSound(kv::Sound *sound)
{
    if (sound)
        sound->stop();
}
