#ifndef KAVRIN_SKELETON_H
#define KAVRIN_SKELETON_H

#include "Object.h"
#include "ObjectRef.h"

class Hero;

/// Stands still and shoots an arrow at the hero every 50 steps while the hero
/// is within 50 cells. Its touch costs the hero a life.
class Skeleton : public kv::Object {
public:
    /// The hero is aimed at for the skeleton's whole life, while it lives.
    explicit Skeleton(Hero *hero);

    /// 1 for collision and step events, else 0.
    int handleEvent(const kv::Event *event) override;

    int getFireCountdown() const;

private:
    void step();

    kv::ObjectRef hero;
    int fireInterval = 50;
    int fireCountdown = 50;
};

#endif
