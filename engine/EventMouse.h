#ifndef KV_EVENT_MOUSE_H
#define KV_EVENT_MOUSE_H

#include "Event.h"
#include "Vector.h"

namespace kv {

inline const std::string MOUSE_EVENT = "kv::mouse";

enum class MouseAction : int {
    Undefined = -1,
    Clicked = 0, ///< a button went down
    Moved = 1,   ///< the pointer moved
};

/// The pointer moved or a button went down; the position is in window pixels.
class EventMouse : public Event {
public:
    EventMouse();

    MouseAction getMouseAction() const;
    void setMouseAction(MouseAction action);
    int getMouseButton() const;
    Vector getMousePosition() const;
    void setMousePosition(Vector position);

private:
    MouseAction mouseAction = MouseAction::Undefined;
    int button = -1;
    Vector position;
};

} // namespace kv

#endif
