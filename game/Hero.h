#ifndef KAVRIN_HERO_H
#define KAVRIN_HERO_H

#include "Object.h"
#include "Sound.h"
#include "Vector.h"
#include "WalkKeys.h"

class Reticle;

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

    /// True while the hero is alive. Objects that keep a hero pointer ask this
    /// before every use: the hero is destroyed when its lives run out.
    static bool isAlive(const Hero *hero);

private:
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
    kv::Sound *chargeUpSound = nullptr;
    kv::Sound *boomSound = nullptr;
    Reticle *reticle = nullptr;
    int reticleId = -1;
};

#endif
