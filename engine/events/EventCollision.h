#ifndef KV_EVENT_COLLISION_H
#define KV_EVENT_COLLISION_H

#include "Event.h"
#include "Vector.h"

namespace kv {

class Object;

/// Type string of EventCollision.
inline const std::string COLLISION_EVENT = "kv-collision";

/// Sent to both objects of an overlap found while one of them moves.
/// The same event goes to the moving object first, then to the other one.
class EventCollision : public Event {
public:
    /// A collision between no objects, at (0, 0).
    EventCollision();
    /// A collision of movingObject, on its way to position, with otherObject.
    EventCollision(Object *movingObject, Object *otherObject, Vector position);

    /// The object whose move found the overlap.
    Object *getMovingObject() const;
    /// The object it ran into.
    Object *getOtherObject() const;
    /// Where the moving object was going.
    Vector getPosition() const;

private:
    Vector position;
    Object *movingObject = nullptr; ///< Non-owning: the world owns every object.
    Object *otherObject = nullptr;  ///< Non-owning: likewise.
};

} // namespace kv

#endif
