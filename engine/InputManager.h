#ifndef KV_INPUT_MANAGER_H
#define KV_INPUT_MANAGER_H

#include "EventKeyboard.h"
#include "Manager.h"

namespace kv {

class Event;

/// Turns the window's pending events into keyboard and mouse events for every object.
class InputManager : public Manager {
public:
    static InputManager &instance();
    ~InputManager() override;

    /// Turns key repeat off: 0, or -1 when the display has not started.
    int start() override;

    /// Gives the window its key repeat back.
    void stop() override;

    /// Delivers every pending window event, in arrival order.
    void pollInput();

    /// The engine key for a numeric SFML key code, as a key press reports it.
    /// The grave key needs the shift state: Tilde with shift held, else Undefined.
    static KeyCode mapKey(int sfmlKeyCode, bool shiftDown);

private:
    InputManager();

    static void sendToAll(const Event &event);
};

} // namespace kv

#endif
