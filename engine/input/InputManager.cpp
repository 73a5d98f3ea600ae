/*
 * Turns SFML window events, injected input and replayed recordings into engine keyboard, mouse and
 * close events broadcast to every object. pollInput() runs once a poll. While a recording replays,
 * it delivers only recorded inputs. Otherwise it first delivers what injectKey() and injectMouse()
 * queued, then drains the window's events. Each input, whatever its source, is noted with
 * RecordingSession before it is broadcast, and a resize is only noted. mapKey() maps SFML keys to
 * KeyCode values, adding kv 1.0's missing keys and the extra mouse actions only when fullInput is
 * on; deliverMouse() keeps the last pointer position for getPointer().
 */
#include "InputManager.h"

#include "DisplayManager.h"
#include "EventClose.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "RecordingSession.h"
#include "SfmlCompat.h"
#include "WorldManager.h"

namespace kv {

namespace {

// Numeric values of sf::Keyboard::Key, the same in SFML 2.5 and 3.
enum SfmlKey {
    // Only the ends of each run are named. Ranges such as A to Z and Numpad0 to Numpad9 are mapped
    // by offset from their first member, which needs those SFML values to be consecutive.
    SFML_A = 0,
    SFML_Z = 25,
    SFML_NUM0 = 26,
    SFML_NUM1 = 27,
    SFML_NUM9 = 35,
    SFML_ESCAPE = 36,
    SFML_LCONTROL = 37,
    SFML_LSHIFT = 38,
    SFML_LALT = 39,
    SFML_LSYSTEM = 40,
    SFML_RCONTROL = 41,
    SFML_RSHIFT = 42,
    SFML_RALT = 43,
    SFML_RSYSTEM = 44,
    SFML_MENU = 45,
    SFML_LBRACKET = 46,
    SFML_RBRACKET = 47,
    SFML_SEMICOLON = 48,
    SFML_COMMA = 49,
    SFML_PERIOD = 50,
    SFML_APOSTROPHE = 51,
    SFML_SLASH = 52,
    SFML_BACKSLASH = 53,
    SFML_GRAVE = 54,
    SFML_EQUAL = 55,
    SFML_HYPHEN = 56,
    SFML_SPACE = 57,
    SFML_ENTER = 58,
    SFML_BACKSPACE = 59,
    SFML_TAB = 60,
    SFML_PAGE_UP = 61,
    SFML_PAGE_DOWN = 62,
    SFML_END = 63,
    SFML_HOME = 64,
    SFML_INSERT = 65,
    SFML_DELETE = 66,
    SFML_ADD = 67,
    SFML_SUBTRACT = 68,
    SFML_MULTIPLY = 69,
    SFML_DIVIDE = 70,
    // Left, Right, Up and Down follow in that order, the same as ArrowLeft to ArrowDown, so only
    // the ends are named.
    SFML_LEFT = 71,
    SFML_DOWN = 74,
    SFML_NUMPAD0 = 75,
    SFML_NUMPAD9 = 84,
    SFML_F1 = 85,
    SFML_F12 = 96,
    SFML_F13 = 97,
    SFML_F15 = 99,
    SFML_PAUSE = 100,
    // The highest code sfmlKeyOf() searches.
    SFML_LAST_KEY = SFML_PAUSE,
};

// Steps through KeyCode by value: offset(KeyCode::A, 2) gives C.
KeyCode offset(KeyCode first, int steps) { return static_cast<KeyCode>(static_cast<int>(first) + steps); }

// SFML keys with kv 1.0 values that are not part of a run; everything else is Undefined here.
KeyCode mapSingleKey(int code)
{
    switch (code) {
    // Num0 comes before Num1 in SFML, but Digit0 comes after Digit9 in KeyCode, so it cannot share
    // the Digit1 run.
    case SFML_NUM0: return KeyCode::Digit0;
    case SFML_ESCAPE: return KeyCode::Escape;
    case SFML_LCONTROL: return KeyCode::LeftCtrl;
    case SFML_LSHIFT: return KeyCode::LeftShift;
    case SFML_RCONTROL: return KeyCode::RightCtrl;
    case SFML_RSHIFT: return KeyCode::RightShift;
    case SFML_COMMA: return KeyCode::Comma;
    case SFML_PERIOD: return KeyCode::Period;
    case SFML_SLASH: return KeyCode::Slash;
    case SFML_EQUAL: return KeyCode::Plus;
    case SFML_SPACE: return KeyCode::Space;
    case SFML_ENTER: return KeyCode::Enter;
    case SFML_TAB: return KeyCode::Tab;
    case SFML_SUBTRACT: return KeyCode::Minus;
    case SFML_PAUSE: return KeyCode::Pause;
    default: return KeyCode::Undefined;
    }
}

/// The keys kv 1.0 had no value for, which only a full keyboard maps.
KeyCode mapFullKeyboardKey(int code)
{
    // Codes 75 to 84 map to Numpad0 to Numpad9 by offset: 78 gives Numpad3.
    if (code >= SFML_NUMPAD0 && code <= SFML_NUMPAD9)
        return offset(KeyCode::Numpad0, code - SFML_NUMPAD0);
    if (code >= SFML_F13 && code <= SFML_F15)
        return offset(KeyCode::F13, code - SFML_F13);
    switch (code) {
    case SFML_LALT: return KeyCode::LeftAlt;
    case SFML_LSYSTEM: return KeyCode::LeftSystem;
    case SFML_RALT: return KeyCode::RightAlt;
    case SFML_RSYSTEM: return KeyCode::RightSystem;
    case SFML_MENU: return KeyCode::Menu;
    case SFML_LBRACKET: return KeyCode::LeftBracket;
    case SFML_RBRACKET: return KeyCode::RightBracket;
    case SFML_SEMICOLON: return KeyCode::Semicolon;
    case SFML_APOSTROPHE: return KeyCode::Apostrophe;
    case SFML_BACKSLASH: return KeyCode::Backslash;
    case SFML_GRAVE: return KeyCode::Grave;
    case SFML_HYPHEN: return KeyCode::Hyphen;
    case SFML_BACKSPACE: return KeyCode::Backspace;
    case SFML_PAGE_UP: return KeyCode::PageUp;
    case SFML_PAGE_DOWN: return KeyCode::PageDown;
    case SFML_END: return KeyCode::End;
    case SFML_HOME: return KeyCode::Home;
    case SFML_INSERT: return KeyCode::Insert;
    case SFML_DELETE: return KeyCode::Delete;
    case SFML_ADD: return KeyCode::NumpadPlus;
    case SFML_MULTIPLY: return KeyCode::NumpadMultiply;
    case SFML_DIVIDE: return KeyCode::NumpadDivide;
    default: return KeyCode::Undefined;
    }
}

/// The SFML key whose press gives key (Tilde: the grave key), or -1 for none.
int sfmlKeyOf(KeyCode key)
{
    // mapKey gives Tilde only with shift, and the search below asks without shift, so Tilde is
    // answered here.
    if (key == KeyCode::Tilde)
        return SFML_GRAVE;
    // Tries every SFML code with the full keyboard on and shift off, and returns the first whose
    // mapping is key. The Undefined check keeps unmapped codes from matching, so asking for
    // Undefined gives -1.
    for (int code = 0; code <= SFML_LAST_KEY; ++code)
        if (key != KeyCode::Undefined && InputManager::mapKey(code, false, true) == key)
            return code;
    return -1;
}

bool shiftIsDown() { return sfml::isShiftDown(true) || sfml::isShiftDown(false); }

void broadcastKey(KeyCode key, KeyAction action)
{
    // The input is noted with the recording before any object sees it.
    RecordedInput input;
    input.kind = RecordedInput::Kind::Key;
    input.key = static_cast<int>(key);
    input.action = static_cast<int>(action);
    RecordingSession::instance().noteInput(input);
    EventKeyboard keyboard;
    keyboard.setKey(key);
    keyboard.setKeyAction(action);
    WorldManager::instance().broadcast(keyboard);
}

void broadcastMouseEvent(MouseAction action, Vector position, MouseButton button, float wheelDelta)
{
    RecordedInput input;
    input.kind = RecordedInput::Kind::Mouse;
    input.action = static_cast<int>(action);
    input.button = static_cast<int>(button);
    input.x = position.x;
    input.y = position.y;
    input.wheel = wheelDelta;
    RecordingSession::instance().noteInput(input);
    EventMouse mouse;
    mouse.setMouseAction(action);
    mouse.setMousePosition(position);
    mouse.setButton(button);
    mouse.setWheelDelta(wheelDelta);
    WorldManager::instance().broadcast(mouse);
}

void broadcastClose()
{
    RecordedInput input;
    input.kind = RecordedInput::Kind::Close;
    RecordingSession::instance().noteInput(input);
    WorldManager::instance().broadcast(EventClose());
}

// A resize reaches no object; it is only noted with the recording.
void noteResize()
{
    RecordedInput input;
    input.kind = RecordedInput::Kind::Resize;
    RecordingSession::instance().noteInput(input);
}

/// The engine's button for a numeric SFML button: the same values, within range.
MouseButton buttonOf(int sfmlButton)
{
    // SFML button values 0 to 4 pass through unchanged; any other value becomes Undefined.
    return sfmlButton >= static_cast<int>(MouseButton::Left) && sfmlButton <= static_cast<int>(MouseButton::Extra2)
               ? static_cast<MouseButton>(sfmlButton)
               : MouseButton::Undefined;
}

} // namespace

InputManager &InputManager::instance()
{
    // A function-local static, made on the first call and shared afterwards.
    static InputManager manager;
    return manager;
}

InputManager::InputManager()
{
    setType("InputManager");
    // Starts from default Settings, so keyRepeat and fullInput have values before any game
    // settings arrive.
    useSettings(Settings());
}

InputManager::~InputManager() = default;

int InputManager::start()
{
    DisplayManager &display = DisplayManager::instance();
    // Key repeat is a window setting, so input cannot start before the display; -1 reports that.
    if (!display.isStarted())
        return -1;
    display.setKeyRepeatEnabled(keyRepeat);
    return Manager::start();
}

void InputManager::useSettings(const Settings &settings)
{
    keyRepeat = settings.keyRepeat;
    fullInput = settings.fullInput;
    // Before start() the repeat setting is only stored, and start() passes it on.
    if (isStarted())
        DisplayManager::instance().setKeyRepeatEnabled(keyRepeat);
}

void InputManager::stop()
{
    // With the pointer forgotten, getPointer() returns an empty Pointer until the next mouse
    // event.
    pointerKnown = false;
    pointerPixel = Vector();
    // Turns the window's key repeat on, whatever keyRepeat was.
    DisplayManager::instance().setKeyRepeatEnabled(true);
    Manager::stop();
}

// Runs are checked first, then the shifted grave key, then single keys. Full-keyboard keys are
// tried only when the single-key table has none. Example: code 54 with shift gives Tilde; without
// shift it gives Grave when fullKeyboard is on, and Undefined when it is off.
KeyCode InputManager::mapKey(int code, bool shiftDown, bool fullKeyboard)
{
    if (code >= SFML_A && code <= SFML_Z)
        return offset(KeyCode::A, code - SFML_A);
    if (code >= SFML_NUM1 && code <= SFML_NUM9)
        return offset(KeyCode::Digit1, code - SFML_NUM1);
    if (code >= SFML_LEFT && code <= SFML_DOWN)
        return offset(KeyCode::ArrowLeft, code - SFML_LEFT);
    if (code >= SFML_F1 && code <= SFML_F12)
        return offset(KeyCode::F1, code - SFML_F1);
    if (code == SFML_GRAVE && shiftDown)
        return KeyCode::Tilde;
    const KeyCode key = mapSingleKey(code);
    return key == KeyCode::Undefined && fullKeyboard ? mapFullKeyboardKey(code) : key;
}

bool InputManager::isKeyDown(KeyCode key) const
{
    // SFML 2.5 asks the X display and aborts without one; without a window there may be none.
    if (!DisplayManager::instance().hasWindow())
        return false;
    // Asks SFML about the key that produces key; a key with no SFML code is never down.
    const int code = sfmlKeyOf(key);
    if (code < 0 || !sfml::isKeyDown(code))
        return false;
    // Tilde counts as down only while the grave key and a shift key are both down.
    return key != KeyCode::Tilde || shiftIsDown();
}

void InputManager::injectKey(KeyCode key, KeyAction action)
{
    // Queued, not broadcast: injected input reaches objects at the next pollInput().
    injected.push_back(Injected{true, key, action, MouseAction::Undefined, Vector(), MouseButton::Undefined, 0});
}

void InputManager::injectMouse(MouseAction action, Vector position, MouseButton button, float wheelDelta)
{
    injected.push_back(Injected{false, KeyCode::Undefined, KeyAction::Undefined, action, position, button, wheelDelta});
}

void InputManager::deliverInjected()
{
    // Handlers may inject more; those wait for the next poll.
    std::vector<Injected> pending;
    // swap empties injected before any handler runs, so input injected during delivery goes into
    // the new queue.
    pending.swap(injected);
    for (const Injected &entry : pending) {
        // Keys are broadcast directly. Mouse entries go through deliverMouse so the pointer
        // position updates.
        if (entry.isKey)
            broadcastKey(entry.key, entry.keyAction);
        else
            deliverMouse(entry.mouseAction, entry.position, entry.button, entry.wheelDelta);
    }
}

void InputManager::pollInput()
{
    // While replaying, window and injected input are never delivered.
    if (RecordingSession::instance().isReplaying()) {
        replayInput();
        return;
    }
    // Injected input is delivered before the window's events of the same poll.
    deliverInjected();
    DisplayManager &display = DisplayManager::instance();
    sfml::WindowEvent event;
    while (display.pollEvent(event)) {
        using Kind = sfml::WindowEvent::Kind;
        // Built for every event, though only mouse events use it.
        const Vector pointer(event.pictureX, event.pictureY);
        switch (event.kind) {
        case Kind::KeyPressed: deliverWindowKey(event.keyCode, KeyAction::Pressed); break;
        case Kind::KeyReleased: deliverWindowKey(event.keyCode, KeyAction::Released); break;
        // Moves carry button -1, which buttonOf turns into Undefined.
        case Kind::MouseMoved: deliverWindowMouse(MouseAction::Moved, pointer, -1, 0); break;
        case Kind::MouseButtonPressed: deliverWindowMouse(MouseAction::Clicked, pointer, event.button, 0); break;
        case Kind::MouseButtonReleased:
            // Releases and wheel turns are dropped unless fullInput is on.
            if (fullInput)
                deliverWindowMouse(MouseAction::Released, pointer, event.button, 0);
            break;
        case Kind::MouseWheel:
            if (fullInput)
                deliverWindowMouse(MouseAction::Wheel, pointer, -1, event.wheelDelta);
            break;
        case Kind::Closed: broadcastClose(); break;
        case Kind::Resized: noteResize(); break;
        case Kind::Other: break;
        }
    }
}

void InputManager::pollReplayKeys()
{
    DisplayManager &display = DisplayManager::instance();
    sfml::WindowEvent event;
    // The window is still drained during a replay. Only key presses are passed on, to steer it,
    // and every other event is discarded.
    while (display.pollEvent(event))
        if (event.kind == sfml::WindowEvent::Kind::KeyPressed)
            RecordingSession::instance().steer(event.keyCode);
}

void InputManager::replayInput()
{
    // The player's input of the time replaces the window's and any injected.
    injected.clear();
    // Drains the window first, then delivers the inputs RecordingSession hands back, in order.
    pollReplayKeys();
    // A copy: a handler may end the replay.
    const std::vector<RecordedInput> inputs = RecordingSession::instance().replayedInputs();
    for (const RecordedInput &input : inputs)
        deliverRecorded(input);
}

void InputManager::deliverWindowKey(int sfmlKeyCode, KeyAction action) const
{
    // Shift is asked only for the grave key, at the moment its event is handled.
    const bool shift = sfmlKeyCode == SFML_GRAVE && shiftIsDown();
    // fullInput decides whether keys beyond kv 1.0's are mapped or arrive as Undefined.
    broadcastKey(mapKey(sfmlKeyCode, shift, fullInput), action);
}

void InputManager::deliverWindowMouse(MouseAction action, Vector position, int sfmlButton, float wheelDelta)
{
    // kv 1.0 told no buttons apart.
    deliverMouse(action, position, fullInput ? buttonOf(sfmlButton) : MouseButton::Undefined, wheelDelta);
}

void InputManager::deliverMouse(MouseAction action, Vector position, MouseButton button, float wheelDelta)
{
    // Every delivered mouse event, releases and wheel turns included, updates the pointer
    // getPointer() reports.
    pointerKnown = true;
    pointerPixel = position;
    broadcastMouseEvent(action, position, button, wheelDelta);
}

/// Delivers a recorded input again, as it was delivered then.
void InputManager::deliverRecorded(const RecordedInput &input)
{
    switch (input.kind) {
    case RecordedInput::Kind::Key:
        // Recorded values are cast back unchanged; a recording holds engine key values, so no SFML
        // mapping is repeated.
        broadcastKey(static_cast<KeyCode>(input.key), static_cast<KeyAction>(input.action));
        break;
    case RecordedInput::Kind::Mouse:
        // Goes through deliverMouse, so a replayed pointer position is remembered just as a live
        // one is.
        deliverMouse(static_cast<MouseAction>(input.action), Vector(input.x, input.y),
                     static_cast<MouseButton>(input.button), input.wheel);
        break;
    case RecordedInput::Kind::Close: broadcastClose(); break;
    case RecordedInput::Kind::Resize: noteResize(); break;
    }
}

// Before any mouse event, or after stop(), an empty Pointer is returned.
Pointer InputManager::getPointer() const { return pointerKnown ? Pointer::at(pointerPixel) : Pointer(); }

} // namespace kv
