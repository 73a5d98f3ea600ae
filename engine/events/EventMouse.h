#ifndef KV_EVENT_MOUSE_H
#define KV_EVENT_MOUSE_H

#include "Event.h"
#include "Vector.h"

namespace kv {

/// Type string of EventMouse.
inline const std::string MOUSE_EVENT = "kv::mouse";

/// What the mouse did. Released and Wheel come only with Settings::fullInput on.
enum class MouseAction : int {
    Undefined = -1, ///< not set
    Clicked = 0,    ///< a button went down
    Moved = 1,      ///< the pointer moved
    Released = 2,   ///< a button went up
    Wheel = 3,      ///< the wheel turned: getWheelDelta() says how far
};

/// Which mouse button; getMouseButton() gives these values as ints.
enum class MouseButton : int {
    Undefined = -1, ///< none: a move or the wheel, or any button with Settings::fullInput off
    Left = 0,
    Right = 1,
    Middle = 2,
    Extra1 = 3, ///< the first side button
    Extra2 = 4, ///< the second side button
};

/// The pointer moved, a button went down or up, or the wheel turned. The
/// position is in the picture's own pixels (Settings::pictureWidth ×
/// pictureHeight), whatever size the window has; divide by the display's
/// cell width and height and add the view's corner for world cells.
class EventMouse : public Event {
public:
    /// An undefined action at pixel (0, 0).
    EventMouse();

    /// Whether the pointer moved, a button went down or up, or the wheel turned.
    MouseAction getMouseAction() const;
    /// Sets what the mouse did.
    void setMouseAction(MouseAction action);
    /// The button that went down or up, as an int (-1 when none): the value of getButton().
    int getMouseButton() const;
    /// The button that went down or up; Undefined for moves and the wheel,
    /// and for every button with Settings::fullInput off.
    MouseButton getButton() const;
    /// Sets which button.
    void setButton(MouseButton button);
    /// How far the wheel turned, in notches: positive away from the player
    /// (up), negative towards. 0 for every other action.
    float getWheelDelta() const;
    /// Sets how far the wheel turned.
    void setWheelDelta(float delta);
    /// Where the pointer is, in picture pixels from the picture's top-left corner.
    Vector getMousePosition() const;
    /// Sets where the pointer is, in picture pixels.
    void setMousePosition(Vector position);

private:
    MouseAction mouseAction = MouseAction::Undefined;
    MouseButton button = MouseButton::Undefined;
    float wheelDelta = 0;
    Vector position;
};

} // namespace kv

#endif
