#ifndef KV_EVENT_COLLISION_H
#define KV_EVENT_COLLISION_H

#include "Event.h"
#include "Vector.h"

namespace kv {

class Object;

inline const std::string COLLISION_EVENT = "kv-collision";

/// Sent to both objects of an overlap found while one of them moves.
/// The same event goes to the moving object first, then to the other one.
class EventCollision : public Event {
public:
    EventCollision();
    EventCollision(Object *movingObject, Object *otherObject, Vector position);

    Object *getMovingObject() const;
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
