#ifndef KV_EVENT_MOUSE_H
#define KV_EVENT_MOUSE_H

#include "Event.h"
#include "Vector.h"

namespace kv {

/// Type string of EventMouse.
inline const std::string MOUSE_EVENT = "kv::mouse";

/// What the mouse did.
enum class MouseAction : int {
    Undefined = -1, ///< not set
    Clicked = 0,    ///< a button went down
    Moved = 1,      ///< the pointer moved
};

/// The pointer moved or a button went down; the position is in window pixels.
class EventMouse : public Event {
public:
    /// An undefined action at pixel (0, 0).
    EventMouse();

    /// Whether the pointer moved or a button went down.
    MouseAction getMouseAction() const;
    /// Sets what the mouse did.
    void setMouseAction(MouseAction action);
    /// The button: always -1, as the engine does not tell buttons apart.
    int getMouseButton() const;
    /// Where the pointer is, in window pixels from the top-left corner.
    Vector getMousePosition() const;
    /// Sets where the pointer is, in window pixels.
    void setMousePosition(Vector position);

private:
    MouseAction mouseAction = MouseAction::Undefined;
    int button = -1;
    Vector position;
};

} // namespace kv

#endif
