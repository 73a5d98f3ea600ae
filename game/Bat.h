#ifndef KAVRIN_BAT_H
#define KAVRIN_BAT_H

#include "Object.h"

/// Flies straight across the level and turns back at walls. Its touch knocks
/// the hero upwards (the hero reacts by itself).
class Bat : public kv::Object {
public:
    Bat();

    /// Turns at a wall: 1 for a collision, else 0.
    int handleEvent(const kv::Event *event) override;
};

#endif
