#ifndef KAVRIN_FOOTING_H
#define KAVRIN_FOOTING_H

#include "Object.h"
#include "Vector.h"

/// The hero and the power bar walk, jump and fall by the same rules; only
/// their jump numbers and how far above they look for a ceiling differ.

/// Probes below the walker, at (p.x, p.y + its vertical velocity + 1): true
/// when the first object found there is ground or a ledge.
bool groundBelow(const kv::Object *walker, kv::Vector p);

/// Probes above the walker at (p.x, headY): true when the first object found
/// there is ground or a ledge.
bool groundAbove(const kv::Object *walker, kv::Vector p, float headY);

/// The next vertical velocity: the jump velocity on the ground, a bounce under
/// a ceiling, otherwise gravity up to terminal speed (free flight also clears
/// the jump velocity).
float nextVerticalVelocity(float current, bool onGround, bool headBlocked, float &jumpVelocity);

#endif
