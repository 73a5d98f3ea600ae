#ifndef KAVRIN_ARROW_H
#define KAVRIN_ARROW_H

#include "Object.h"
#include "Sound.h"
#include "Vector.h"

namespace kv {
class EventCollision;
}

/// A skeleton's shot: flies straight at 0.75 cells a step, passes through
/// everything but terrain, and strikes the hero by sending every object an
/// out event. It leaves an explosion wherever it ends.
class Arrow : public kv::Object {
public:
    /// Starts 3 cells right of the shooter, flying parallel to shooter → aim.
    Arrow(kv::Vector shooter, kv::Vector aim);
    ~Arrow() override;

    /// 1 for out, collision and step events, else 0.
    int handleEvent(const kv::Event *event) override;

    int getLifetime() const;

private:
    void hit(const kv::EventCollision *event);

    kv::Sound *boomSound = nullptr; ///< Non-owning: the resource manager's.
    int lifetime = 300;
};

#endif
