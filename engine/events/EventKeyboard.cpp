/*
 * Holds one key and whether it went down or up, typed as KEYBOARD_EVENT; both start Undefined.
 */
#include "EventKeyboard.h"

namespace kv {

// Stops the build if the enum's order shifts. These numeric values are what receivers compare and
// what recordings store.
static_assert(static_cast<int>(KeyCode::A) == 31 && static_cast<int>(KeyCode::P) == 46
                  && static_cast<int>(KeyCode::Z) == 56 && static_cast<int>(KeyCode::Digit1) == 57
                  && static_cast<int>(KeyCode::Digit0) == 66 && static_cast<int>(KeyCode::Hyphen) == 67
                  && static_cast<int>(KeyCode::F15) == 101,
              "key values are part of the engine's interface");

EventKeyboard::EventKeyboard() { setType(KEYBOARD_EVENT); }

KeyCode EventKeyboard::getKey() const { return key; }
void EventKeyboard::setKey(KeyCode newKey) { key = newKey; }
KeyAction EventKeyboard::getKeyAction() const { return keyAction; }
void EventKeyboard::setKeyAction(KeyAction action) { keyAction = action; }

} // namespace kv
