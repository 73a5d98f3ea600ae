/*
 * Turns the A and D keys into a horizontal walking velocity. It records which keys are held so
 * that a release can keep the other direction going and steerByHeldKey can apply the single held
 * key later.
 */
#include "WalkKeys.h"

namespace {
constexpr float WALK_SPEED = 0.9f;
}

bool WalkKeys::handle(const kv::EventKeyboard *event, bool leftAllowed, bool rightAllowed)
{
    const kv::KeyCode key = event->getKey();
    // Other keys leave every flag and the velocity as they are.
    if (key != kv::KeyCode::A && key != kv::KeyCode::D)
        return false;
    const bool left = key == kv::KeyCode::A;
    // Any action other than a press or a release changes nothing but is still reported as handled.
    if (event->getKeyAction() == kv::KeyAction::Pressed)
        press(left, left ? leftAllowed : rightAllowed);
    else if (event->getKeyAction() == kv::KeyAction::Released)
        release(left);
    return true;
}

void WalkKeys::press(bool left, bool allowed)
{
    (left ? leftHeld : rightHeld) = true;
    // A key pressed while its way is blocked is still recorded as held, so steerByHeldKey can walk
    // that way once it is free.
    if (allowed)
        velocity = left ? -WALK_SPEED : WALK_SPEED;
}

void WalkKeys::release(bool left)
{
    (left ? leftHeld : rightHeld) = false;
    // The other key, still down, keeps the walker going.
    if (!(left ? rightHeld : leftHeld))
        velocity = 0;
}

void WalkKeys::steerByHeldKey()
{
    if (leftHeld && !rightHeld)
        velocity = -WALK_SPEED;
    else if (rightHeld && !leftHeld)
        velocity = WALK_SPEED;
}

float WalkKeys::getVelocity() const { return velocity; }
void WalkKeys::setVelocity(float newVelocity) { velocity = newVelocity; }
