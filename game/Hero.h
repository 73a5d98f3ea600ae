#ifndef KAVRIN_HERO_H
#define KAVRIN_HERO_H

#include "Object.h"
#include "ObjectRef.h"
#include "Sound.h"
#include "Vector.h"
#include "WalkKeys.h"

namespace kv {
class EventCollision;
class EventKeyboard;
} // namespace kv

/// The player's character: walks with A and D, charges a jump while Space is
/// held and jumps on release, falls under its own gravity and senses ground
/// and walls by probing the world around it. Carries the power bar.
class Hero : public kv::Object {
public:
    Hero();
    /// Starts the game over: the game-over screen and explosions, and the bar
    /// and reticle go too.
    ~Hero() override;

    /// 1 for an event the hero acts on, else 0.
    int handleEvent(const kv::Event *event) override;

    int getLives() const;
    bool isJumpReady() const;
    bool isOnGround() const;
    bool isCharging() const;

    /// How a life is lost to an enemy: when either object of the collision is
    /// a hero (the moving one is looked at first), every object gets an out
    /// event. That costs the hero a life while it is below the line y = 10,
    /// and takes every arrow. A mole or skeleton spares a hero with no lives
    /// left, which is about to go; an arrow does not. True when it struck.
    static bool strikeByEnemy(const kv::Object *moving, const kv::Object *other);
    static bool strikeByArrow(const kv::Object *moving, const kv::Object *other);

private:
    static bool strike(const kv::Object *moving, const kv::Object *other, bool spareTheLastLife);
    int handleOut();
    void handleKey(const kv::EventKeyboard *event);
    void handleCollision(const kv::EventCollision *event);
    void step();

    void pressSpace();
    void releaseSpace();
    void knockedByBat();
    void touchedByMole();
    void touchingGround();

    void recoverFromHurt();
    void checkGroundAhead(kv::Vector p);
    void steerInAir();
    void countScore();
    void coolDownJump();
    void chooseSprite(kv::Vector p);
    void growCharge();
    void senseGroundAndHead(kv::Vector p);
    float horizontalVelocity(kv::Vector p) const;
    float verticalVelocity();
    void carryBars() const;

    bool probeFinds(kv::Vector where) const;
    static void resetLastBarSprite();
    static void playSound(kv::Sound *sound);
    static void stopSound(kv::Sound *sound);

    int lives = 3;
    float scoreTimer = 100;
    bool jumpReady = true;
    int jumpCooldown = 0;
    WalkKeys walk;
    bool charging = false;
    bool onGround = false;
    bool headBlocked = false;
    float jumpVelocity = 0;
    float charge = 0;
    bool chargeGrowing = false;
    float crouchTimer = 0;
    kv::Sound *chargeUpSound = nullptr; ///< Non-owning: the resource manager's.
    kv::Sound *boomSound = nullptr;     ///< Non-owning: the resource manager's.
    /// The hero's own reticle, which may leave the world at a level change.
    kv::ObjectRef reticle;
};

#endif
