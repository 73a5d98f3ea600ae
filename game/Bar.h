#ifndef KAVRIN_BAR_H
#define KAVRIN_BAR_H

#include "Object.h"
#include "ObjectRef.h"
#include "Vector.h"
#include "WalkKeys.h"

class Hero;

namespace kv {
class EventKeyboard;
}

/// The jump-power indicator riding under the hero: "barPower" while a charge
/// that the hero accepted is under way, "bar" otherwise. Between the hero's
/// placements it moves by a velocity of its own, found by the hero's rules.
class Bar : public kv::Object {
public:
    Bar();
    ~Bar() override;

    /// 1 for keyboard and step events, else 0.
    int handleEvent(const kv::Event *event) override;

    float getCharge() const;
    float getJumpVelocity() const;

private:
    void handleKey(const kv::EventKeyboard *event);
    void pressSpace();
    void releaseSpace();
    void step();
    void findHero();
    void growCharge();
    void senseGroundAndHead(kv::Vector p);
    float verticalVelocity();
    /// The hero found at the last step, if it is still alive.
    const Hero *liveHero() const;

    kv::ObjectRef hero;
    WalkKeys walk;
    bool onGround = false;
    bool headBlocked = false;
    float jumpVelocity = 0;
    float charge = 0;
    bool chargeGrowing = false;
    /// Never removed by the bar: the world frees it when it stops.
    kv::ObjectRef reticle;
};

#endif
