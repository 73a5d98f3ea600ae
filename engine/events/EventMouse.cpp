#include "EventMouse.h"

namespace kv {

EventMouse::EventMouse() { setType(MOUSE_EVENT); }

MouseAction EventMouse::getMouseAction() const { return mouseAction; }
void EventMouse::setMouseAction(MouseAction action) { mouseAction = action; }
int EventMouse::getMouseButton() const { return button; }
Vector EventMouse::getMousePosition() const { return position; }
void EventMouse::setMousePosition(Vector where) { position = where; }

} // namespace kv
