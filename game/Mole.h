#ifndef KAVRIN_MOLE_H
#define KAVRIN_MOLE_H

#include "Object.h"

namespace kv {
class EventCollision;
}

/// Falls until it lands on ground or a ledge, then paces along it, turning
/// at its edges and at walls. Its touch costs the hero a life.
class Mole : public kv::Object {
public:
    Mole();

    /// 1 for collision and step events, else 0.
    int handleEvent(const kv::Event *event) override;

    bool isOnGround() const;
    bool isWalking() const;

private:
    void step();
    void collide(const kv::EventCollision *event);
    void turnAround();
    bool probeFindsGround() const;

    bool onGround = false;
    bool walking = false;
};

#endif
