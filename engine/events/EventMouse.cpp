/*
 * Carries a mouse action, a button, a wheel delta and a position in picture pixels. Each starts
 * undefined or zero until the sender sets it.
 */
#include "EventMouse.h"

namespace kv {

EventMouse::EventMouse() { setType(MOUSE_EVENT); }

MouseAction EventMouse::getMouseAction() const { return mouseAction; }
void EventMouse::setMouseAction(MouseAction action) { mouseAction = action; }
// Returns the enum's value as an int, so Undefined gives -1 and Left gives 0.
int EventMouse::getMouseButton() const { return static_cast<int>(button); }
MouseButton EventMouse::getButton() const { return button; }
void EventMouse::setButton(MouseButton which) { button = which; }
float EventMouse::getWheelDelta() const { return wheelDelta; }
void EventMouse::setWheelDelta(float delta) { wheelDelta = delta; }
Vector EventMouse::getMousePosition() const { return position; }
void EventMouse::setMousePosition(Vector where) { position = where; }

} // namespace kv
