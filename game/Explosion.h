#ifndef KAVRIN_EXPLOSION_H
#define KAVRIN_EXPLOSION_H

#include "Object.h"

/// A short-lived blast that stays for as many steps as its picture has frames.
class Explosion : public kv::Object {
public:
    Explosion();

    /// Counts the lifetime down on a step: 1; 0 for anything else.
    int handleEvent(const kv::Event *event) override;

    int getLifetime() const;

private:
    int lifetime = 0;
};

#endif
