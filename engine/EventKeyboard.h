/*
 * Defines the keyboard event: an engine key code and whether that key went down or up. Both fields
 * start as Undefined and are filled in through the setters.
 */
#ifndef KV_EVENT_KEYBOARD_H
#define KV_EVENT_KEYBOARD_H

#include "Event.h"

namespace kv {

inline const std::string KEYBOARD_EVENT = "kv::keyboard";

/// The engine's own key values.
enum class KeyCode : int {
    // Undefined (-1) sits outside the run of real keys. The others count up from Space = 0, so
    // inserting a value renumbers every key after it.
    Undefined = -1,
    Space = 0,
    Enter,
    Escape,
    Tab,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Pause,
    Minus,
    Plus,
    Tilde,
    Period,
    Comma,
    Slash,
    LeftCtrl,
    RightCtrl,
    LeftShift,
    RightShift,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Digit0,
};

// Pressed is 0 and Released is 1, with Undefined (-1) for an event whose action was never set.
enum class KeyAction : int {
    Undefined = -1,
    Pressed = 0,
    Released = 1,
};

/// A key went down or up.
class EventKeyboard : public Event {
public:
    EventKeyboard();

    KeyCode getKey() const;
    void setKey(KeyCode key);
    KeyAction getKeyAction() const;
    void setKeyAction(KeyAction action);

private:
    // Both stay Undefined until set, so a handler can tell a key event that was never filled in.
    KeyCode key = KeyCode::Undefined;
    KeyAction keyAction = KeyAction::Undefined;
};

} // namespace kv

#endif
