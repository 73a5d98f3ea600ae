#ifndef KAVRIN_WALK_KEYS_H
#define KAVRIN_WALK_KEYS_H

#include "EventKeyboard.h"

/// The A and D keys as a walker (the hero, the power bar) holds them, and the
/// horizontal velocity they ask for: -0.9, 0 or 0.9 cells per step.
class WalkKeys {
public:
    /// Handles a press or release of A or D: true when the event was one of them.
    /// A press sets the velocity only when walking that way is allowed.
    bool handle(const kv::EventKeyboard *event, bool leftAllowed, bool rightAllowed);

    /// In the air the one key held decides; with both or neither held nothing changes.
    void steerByHeldKey();

    float getVelocity() const;
    void setVelocity(float velocity);

private:
    void press(bool left, bool allowed);
    void release(bool left);

    bool leftHeld = false;
    bool rightHeld = false;
    float velocity = 0;
};

#endif
