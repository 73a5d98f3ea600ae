#include "InputManager.h"

#include "DisplayManager.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "SfmlCompat.h"
#include "WorldManager.h"

namespace kv {

namespace {

// Numeric values of sf::Keyboard::Key, the same in SFML 2.5 and 3.
enum SfmlKey {
    SFML_A = 0,
    SFML_Z = 25,
    SFML_NUM0 = 26,
    SFML_NUM1 = 27,
    SFML_NUM9 = 35,
    SFML_ESCAPE = 36,
    SFML_LCONTROL = 37,
    SFML_LSHIFT = 38,
    SFML_RCONTROL = 41,
    SFML_RSHIFT = 42,
    SFML_COMMA = 49,
    SFML_PERIOD = 50,
    SFML_SLASH = 52,
    SFML_GRAVE = 54,
    SFML_EQUAL = 55,
    SFML_SPACE = 57,
    SFML_ENTER = 58,
    SFML_TAB = 60,
    SFML_SUBTRACT = 68,
    SFML_LEFT = 71,
    SFML_DOWN = 74,
    SFML_F1 = 85,
    SFML_F12 = 96,
    SFML_PAUSE = 100,
};

KeyCode offset(KeyCode first, int steps) { return static_cast<KeyCode>(static_cast<int>(first) + steps); }

KeyCode mapSingleKey(int code)
{
    switch (code) {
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

} // namespace

InputManager &InputManager::instance()
{
    static InputManager manager;
    return manager;
}

InputManager::InputManager()
{
    setType("InputManager");
    useSettings(Settings());
}

InputManager::~InputManager() = default;

int InputManager::start()
{
    DisplayManager &display = DisplayManager::instance();
    if (!display.isStarted())
        return -1;
    display.setKeyRepeatEnabled(keyRepeat);
    return Manager::start();
}

void InputManager::useSettings(const Settings &settings)
{
    keyRepeat = settings.keyRepeat;
    fullInput = settings.fullInput;
    if (isStarted())
        DisplayManager::instance().setKeyRepeatEnabled(keyRepeat);
}

void InputManager::stop()
{
    DisplayManager::instance().setKeyRepeatEnabled(true);
    Manager::stop();
}

KeyCode InputManager::mapKey(int code, bool shiftDown)
{
    if (code >= SFML_A && code <= SFML_Z)
        return offset(KeyCode::A, code - SFML_A);
    if (code >= SFML_NUM1 && code <= SFML_NUM9)
        return offset(KeyCode::Digit1, code - SFML_NUM1);
    if (code >= SFML_LEFT && code <= SFML_DOWN)
        return offset(KeyCode::ArrowLeft, code - SFML_LEFT);
    if (code >= SFML_F1 && code <= SFML_F12)
        return offset(KeyCode::F1, code - SFML_F1);
    if (code == SFML_GRAVE)
        return shiftDown ? KeyCode::Tilde : KeyCode::Undefined;
    return mapSingleKey(code);
}

void InputManager::injectKey(KeyCode key, KeyAction action)
{
    injected.push_back(Injected{true, key, action, MouseAction::Undefined, Vector()});
}

void InputManager::injectMouse(MouseAction action, Vector position)
{
    injected.push_back(Injected{false, KeyCode::Undefined, KeyAction::Undefined, action, position});
}

void InputManager::deliverInjected()
{
    // Handlers may inject more; those wait for the next poll.
    std::vector<Injected> pending;
    pending.swap(injected);
    for (const Injected &entry : pending) {
        if (entry.isKey) {
            EventKeyboard keyboard;
            keyboard.setKey(entry.key);
            keyboard.setKeyAction(entry.keyAction);
            WorldManager::instance().broadcast(keyboard);
        } else {
            EventMouse mouse;
            mouse.setMouseAction(entry.mouseAction);
            mouse.setMousePosition(entry.position);
            WorldManager::instance().broadcast(mouse);
        }
    }
}

void InputManager::pollInput()
{
    deliverInjected();
    DisplayManager &display = DisplayManager::instance();
    sfml::WindowEvent event;
    while (display.pollEvent(event)) {
        switch (event.kind) {
        case sfml::WindowEvent::Kind::KeyPressed:
        case sfml::WindowEvent::Kind::KeyReleased: {
            // Shift is asked only for the grave key, at the moment its event is handled.
            const bool shift = event.keyCode == SFML_GRAVE && (sfml::isShiftDown(true) || sfml::isShiftDown(false));
            EventKeyboard keyboard;
            keyboard.setKey(mapKey(event.keyCode, shift));
            keyboard.setKeyAction(event.kind == sfml::WindowEvent::Kind::KeyPressed ? KeyAction::Pressed
                                                                                    : KeyAction::Released);
            WorldManager::instance().broadcast(keyboard);
            break;
        }
        case sfml::WindowEvent::Kind::MouseMoved:
        case sfml::WindowEvent::Kind::MouseButtonPressed: {
            EventMouse mouse;
            mouse.setMouseAction(event.kind == sfml::WindowEvent::Kind::MouseMoved ? MouseAction::Moved
                                                                                   : MouseAction::Clicked);
            mouse.setMousePosition(Vector(event.pictureX, event.pictureY));
            WorldManager::instance().broadcast(mouse);
            break;
        }
        case sfml::WindowEvent::Kind::Resized:
        case sfml::WindowEvent::Kind::Other: break;
        }
    }
}

} // namespace kv
