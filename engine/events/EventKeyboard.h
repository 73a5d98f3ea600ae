#ifndef KV_EVENT_KEYBOARD_H
#define KV_EVENT_KEYBOARD_H

#include "Event.h"

namespace kv {

/// Type string of EventKeyboard.
inline const std::string KEYBOARD_EVENT = "kv::keyboard";

/// The engine's own key values; a key without one arrives as Undefined.
/// The names say which key each is; letters and digits are their keys.
/// Values up to Digit0 are kv 1.0's and always arrive; those after it arrive
/// only with Settings::fullInput on, and as Undefined without it. Minus is
/// the keypad's minus and Plus the = key, as in kv 1.0.
enum class KeyCode : int {
    Undefined = -1, ///< a key the engine does not map
    Space = 0,
    Enter,
    Escape,
    Tab,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    Pause,
    Minus, ///< the keypad's minus (the main row's is Hyphen)
    Plus,  ///< the = key, with or without shift
    Tilde, ///< the grave key with a shift key down (without, it is Grave)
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
    Hyphen, ///< the main row's minus
    Grave,  ///< the grave key without shift
    LeftBracket,
    RightBracket,
    Semicolon,
    Apostrophe,
    Backslash,
    Backspace,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    LeftAlt,
    RightAlt,
    LeftSystem, ///< the left Windows, Command or Super key
    RightSystem,
    Menu,
    NumpadPlus,
    NumpadMultiply,
    NumpadDivide,
    Numpad0,
    Numpad1,
    Numpad2,
    Numpad3,
    Numpad4,
    Numpad5,
    Numpad6,
    Numpad7,
    Numpad8,
    Numpad9,
    F13,
    F14,
    F15,
};

/// Whether a key went down or up.
enum class KeyAction : int {
    Undefined = -1, ///< not set
    Pressed = 0,    ///< the key went down
    Released = 1,   ///< the key went up
};

/// A key went down or up.
class EventKeyboard : public Event {
public:
    /// An undefined key with an undefined action.
    EventKeyboard();

    /// Which key.
    KeyCode getKey() const;
    /// Sets which key.
    void setKey(KeyCode key);
    /// Whether it went down or up.
    KeyAction getKeyAction() const;
    /// Sets whether it went down or up.
    void setKeyAction(KeyAction action);

private:
    KeyCode key = KeyCode::Undefined;
    KeyAction keyAction = KeyAction::Undefined;
};

} // namespace kv

#endif
