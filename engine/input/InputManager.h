#ifndef KV_INPUT_MANAGER_H
#define KV_INPUT_MANAGER_H

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "Manager.h"
#include "Settings.h"

#include <vector>

namespace kv {

class Event;

/// Turns the window's pending events into keyboard and mouse events for every object.
class InputManager : public Manager {
public:
    /// The one input manager, made on first use.
    static InputManager &instance();
    ~InputManager() override;

    /// Sets the window's key repeat as the settings ask (off by default): 0,
    /// or -1 when the display has not started.
    [[nodiscard]] int start() override;

    /// Gives the window its key repeat back.
    void stop() override;

    /// Takes key repeat and how much input tells (Settings::fullInput). The
    /// game manager's start does this; a running input manager sets the
    /// window's key repeat at once.
    void useSettings(const Settings &settings);

    /// Delivers every pending event, in arrival order: injected ones first,
    /// then the window's. Pointer positions arrive in the picture's own
    /// 700 × 1536 pixels, whatever size the window has; a resize of the
    /// window refits the picture into it.
    void pollInput();

    /// Queues a key event for the next pollInput(), as if the window had
    /// reported it. Replays, tools and tests drive the game this way.
    void injectKey(KeyCode key, KeyAction action);

    /// Queues a mouse event for the next pollInput().
    void injectMouse(MouseAction action, Vector position);

    /// The engine key for a numeric SFML key code, as a key press reports it.
    /// The grave key needs the shift state: Tilde with shift held, else Undefined.
    [[nodiscard]] static KeyCode mapKey(int sfmlKeyCode, bool shiftDown);

private:
    InputManager();

    void deliverInjected();

    bool keyRepeat = false;
    bool fullInput = false;

    struct Injected {
        bool isKey;
        KeyCode key;
        KeyAction keyAction;
        MouseAction mouseAction;
        Vector position;
    };
    std::vector<Injected> injected;
};

} // namespace kv

#endif
