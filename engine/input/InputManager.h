#ifndef KV_INPUT_MANAGER_H
#define KV_INPUT_MANAGER_H

#include "EventKeyboard.h"
#include "EventMouse.h"
#include "Manager.h"
#include "Pointer.h"
#include "Settings.h"

#include <vector>

namespace kv {

class Event;
struct RecordedInput;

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
    /// pixels, whatever size the window has; a resize of the window refits
    /// the picture into it. The window's close request arrives as an
    /// EventClose; nothing else comes of it.
    void pollInput();

    /// During a replay (Settings::replayFile) the recorded input takes the
    /// window's place, and the window's keys steer the replay instead: Space
    /// pauses and goes on, N or the right arrow runs one frame while paused,
    /// F switches between the frame time and full speed. pollInput() reads
    /// them; this reads them while the replay is paused, and delivers nothing.
    void pollReplayKeys();

    /// Queues a key event for the next pollInput(), as if the window had
    /// reported it. Replays, tools and tests drive the game this way.
    void injectKey(KeyCode key, KeyAction action);

    /// Queues a mouse event for the next pollInput(), delivered as given.
    void injectMouse(MouseAction action, Vector position, MouseButton button = MouseButton::Undefined,
                     float wheelDelta = 0);

    /// True while the key is down on the keyboard, asked of the system now,
    /// whether or not the window has the keyboard's focus. Tilde is the grave
    /// key with a shift key; Grave the grave key with or without. False
    /// without a window, and for Undefined.
    [[nodiscard]] bool isKeyDown(KeyCode key) const;

    /// Where the pointer is now: where the last mouse event delivered put it
    /// (a move, a button or the wheel; from the window, injected, or replayed),
    /// with the cells under it as the display's grid and the world's view are
    /// at the time of asking. Not known (Pointer::known false) until the first
    /// mouse event after start(); a pointer that leaves the window stays
    /// where it was last seen.
    [[nodiscard]] Pointer getPointer() const;

    /// The engine key for a numeric SFML key code, as a key press reports it.
    /// The grave key needs the shift state: Tilde with shift held, else
    /// Undefined, or Grave with fullKeyboard. Without fullKeyboard, keys
    /// after Digit0 are Undefined.
    [[nodiscard]] static KeyCode mapKey(int sfmlKeyCode, bool shiftDown, bool fullKeyboard = false);

private:
    InputManager();

    void deliverInjected();
    /// A replay's input for this frame, in place of the window's.
    void replayInput();

    bool keyRepeat = false;
    bool fullInput = false;

    void deliverWindowKey(int sfmlKeyCode, KeyAction action) const;
    void deliverWindowMouse(MouseAction action, Vector position, int sfmlButton, float wheelDelta);
    /// Every mouse event goes out through here, which notes where the pointer is.
    void deliverMouse(MouseAction action, Vector position, MouseButton button, float wheelDelta);
    void deliverRecorded(const RecordedInput &input);

    bool pointerKnown = false;
    Vector pointerPixel; ///< where the last mouse event put the pointer, in picture pixels

    struct Injected {
        bool isKey;
        KeyCode key;
        KeyAction keyAction;
        MouseAction mouseAction;
        Vector position;
        MouseButton button;
        float wheelDelta;
    };
    std::vector<Injected> injected;
};

} // namespace kv

#endif
