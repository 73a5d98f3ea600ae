// Real key presses, pointer moves and button presses sent to the window through
// the X server, and the engine events objects receive from pollInput().

#include "DisplaySupport.h"
#include "EventClose.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "InputManager.h"
#include "SfmlCompat.h"
#include "XInput.h"

#include <X11/keysym.h>

#include <chrono>
#include <climits>
#include <thread>
#include <vector>

using kv::KeyCode;
using kvtest::Seen;

namespace {

// The journal stores actions as ints, so the enum values are converted once for the comparisons
// below.
constexpr int PRESSED = static_cast<int>(kv::KeyAction::Pressed);
constexpr int RELEASED = static_cast<int>(kv::KeyAction::Released);
constexpr int CLICKED = static_cast<int>(kv::MouseAction::Clicked);
constexpr int MOVED = static_cast<int>(kv::MouseAction::Moved);
constexpr int RELEASED_BUTTON = static_cast<int>(kv::MouseAction::Released);
constexpr int WHEEL = static_cast<int>(kv::MouseAction::Wheel);

/// Keyboard and mouse events of the journal, as (key or button, action) pairs.
struct Input {
    std::string type;
    // The engine key or mouse button code; -1 where no code was given.
    int code;
    int action;
    float x, y;
    int objectId;
};

// Keeps the journal's order and drops every event that is neither keyboard nor mouse, such as
// close events.
std::vector<Input> inputSeen()
{
    std::vector<Input> seen;
    for (const Seen &s : kvtest::journal())
        if (s.type == kv::KEYBOARD_EVENT || s.type == kv::MOUSE_EVENT)
            seen.push_back(Input{s.type, s.key, s.action, s.x, s.y, s.objectId});
    return seen;
}

// Only the keyboard events, as (key code, action) pairs, in the order they were received.
std::vector<std::pair<int, int>> keysSeen()
{
    std::vector<std::pair<int, int>> keys;
    for (const Input &in : inputSeen())
        if (in.type == kv::KEYBOARD_EVENT)
            keys.emplace_back(in.code, in.action);
    return keys;
}

// Each test gets a display window, a started input manager, and X input aimed at that window with
// focus on it.
class InputTest : public kvtest::DisplayTest {
protected:
    void SetUp() override
    {
        kvtest::DisplayTest::SetUp();
        // The input manager refuses to start without a display, so the base SetUp must run first.
        ASSERT_EQ(0, kv::InputManager::instance().start());
        ASSERT_TRUE(x.ok()) << x.error();
        // The native window handle is what focus, pointer moves and close requests are aimed at.
        window = kv::sfml::nativeHandle(*DisplayManager::instance().getWindow());
        ASSERT_TRUE(x.focus(window));
        settle(); // the focus and mapping events
        // Clearing after the settle drops whatever the focus change produced, so each test counts
        // only its own events.
        kvtest::journal().clear();
    }

    /// Polls until the journal holds at least count input events, or two seconds pass.
    bool pollUntil(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // inputSeen() is rebuilt on every pass and counts keyboard and mouse events only.
        while (inputSeen().size() < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            kv::InputManager::instance().pollInput();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    /// Polls for a while longer, so that events that should not come have their chance.
    static void settle(int milliseconds = 150)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            kv::InputManager::instance().pollInput();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    /// Holds Space for 600 ms and lets it go: the presses and releases of it seen.
    std::pair<int, int> holdSpace()
    {
        // The journal is cleared first, so only this hold's events are counted.
        kvtest::journal().clear();
        x.key(XK_space, true);
        // Holding the key for 600 ms gives the server time to repeat it, if key repeat is on.
        settle(600);
        x.key(XK_space, false);
        settle();
        int presses = 0, releases = 0;
        for (const auto &key : keysSeen()) {
            // Code 0 is Space. Each bool adds 0 or 1 to its count.
            presses += key.first == 0 && key.second == PRESSED;
            releases += key.first == 0 && key.second == RELEASED;
        }
        return std::make_pair(presses, releases);
    }

    kvtest::XInput x;
    unsigned long window = 0;
};

} // namespace

TEST_F(InputTest, PressingAndReleasingPReachesEveryObjectInOrder)
{
    auto *first = new kvtest::Recorder();
    auto *second = new kvtest::Recorder();
    ASSERT_TRUE(x.tap(XK_p));
    // Four events: a press and a release of P, each delivered to both recorders.
    ASSERT_TRUE(pollUntil(4));
    // The extra polling lets a fifth, unwanted event show up before the size check.
    settle();
    const std::vector<Input> seen = inputSeen();
    ASSERT_EQ(4u, seen.size());
    // Each event reaches every object in the order they were made before the next event goes out.
    const int order[] = {first->getId(), second->getId(), first->getId(), second->getId()};
    const int actions[] = {PRESSED, PRESSED, RELEASED, RELEASED};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(kv::KEYBOARD_EVENT, seen[i].type);
        // 46 is P: A is 31, and P is 15 letters later.
        EXPECT_EQ(46, seen[i].code);
        EXPECT_EQ(actions[i], seen[i].action);
        EXPECT_EQ(order[i], seen[i].objectId);
    }
}

TEST_F(InputTest, ThreePendingKeysArriveInOnePollInOrder)
{
    new kvtest::Recorder();
    ASSERT_TRUE(x.key(XK_a, true));
    ASSERT_TRUE(x.key(XK_d, true));
    ASSERT_TRUE(x.key(XK_space, true));
    // Let the server hand all three to the window's connection before the one poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kv::InputManager::instance().pollInput();
    // 31 is A, 34 is D (31 + 3) and 0 is Space, in the order they were pressed.
    const std::vector<std::pair<int, int>> expected = {{31, PRESSED}, {34, PRESSED}, {0, PRESSED}};
    EXPECT_EQ(expected, keysSeen());
    // The keys are let go so none stays down for the next test.
    x.key(XK_a, false);
    x.key(XK_d, false);
    x.key(XK_space, false);
}

TEST_F(InputTest, KeysThatDependOnTheKeyboardRow)
{
    new kvtest::Recorder();
    struct Case {
        const char *name;
        std::vector<unsigned long> downThenUp; // pressed in order, released in reverse
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"shift with grave", {XK_Shift_L, XK_grave}, {{17, PRESSED}, {11, PRESSED}, {11, RELEASED}, {17, RELEASED}}},
        {"right shift with grave",
         {XK_Shift_R, XK_grave},
         {{18, PRESSED}, {11, PRESSED}, {11, RELEASED}, {18, RELEASED}}},
        {"grave alone", {XK_grave}, {{-1, PRESSED}, {-1, RELEASED}}},
        {"keypad minus", {XK_KP_Subtract}, {{9, PRESSED}, {9, RELEASED}}},
        {"main row minus", {XK_minus}, {{-1, PRESSED}, {-1, RELEASED}}},
        {"equals", {XK_equal}, {{10, PRESSED}, {10, RELEASED}}},
        {"main row 0", {XK_0}, {{66, PRESSED}, {66, RELEASED}}},
        {"main row 1", {XK_1}, {{57, PRESSED}, {57, RELEASED}}},
        {"escape", {XK_Escape}, {{2, PRESSED}, {2, RELEASED}}},
        {"q", {XK_q}, {{47, PRESSED}, {47, RELEASED}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::journal().clear();
        for (unsigned long key : c.downThenUp)
            ASSERT_TRUE(x.key(key, true));
        // Releases every key but the first, last first. For a one-key case the loop starts at 0
        // and releases nothing.
        for (std::size_t i = c.downThenUp.size() - 1; i > 0; --i)
            ASSERT_TRUE(x.key(c.downThenUp[i], false));
        // Shift is read when an event is handled, so it stays down until the
        // grave key's events have been polled.
        ASSERT_TRUE(pollUntil(c.expected.size() - 1));
        ASSERT_TRUE(x.key(c.downThenUp[0], false));
        ASSERT_TRUE(pollUntil(c.expected.size()));
        settle(50);
        EXPECT_EQ(c.expected, keysSeen());
    }
}

TEST_F(InputTest, PointerMovesAndButtonPressesInWindowPixels)
{
    new kvtest::Recorder();
    // The first move takes the pointer to a known spot, and its event is thrown away. The next
    // move is then a real change of position.
    ASSERT_TRUE(x.movePointer(window, 10, 10));
    ASSERT_TRUE(pollUntil(1));
    settle(50);
    kvtest::journal().clear();

    ASSERT_TRUE(x.movePointer(window, 350, 768));
    ASSERT_TRUE(pollUntil(1));
    settle(50);
    std::vector<Input> seen = inputSeen();
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(kv::MOUSE_EVENT, seen[0].type);
    EXPECT_EQ(MOVED, seen[0].action);
    // The event's coordinates are the same window pixels the pointer was moved to.
    EXPECT_EQ(350.0f, seen[0].x);
    EXPECT_EQ(768.0f, seen[0].y);

    for (int button : {3, 1}) {
        SCOPED_TRACE(button == 3 ? "right button" : "left button");
        kvtest::journal().clear();
        ASSERT_TRUE(x.button(button, true));
        ASSERT_TRUE(pollUntil(1));
        ASSERT_TRUE(x.button(button, false));
        settle();
        seen = inputSeen();
        // Without full input, a button release produces no event, and a click carries no button
        // code.
        ASSERT_EQ(1u, seen.size()) << "the release gives no event";
        EXPECT_EQ(CLICKED, seen[0].action);
        EXPECT_EQ(-1, seen[0].code) << "the button is never set";
        EXPECT_EQ(350.0f, seen[0].x);
        EXPECT_EQ(768.0f, seen[0].y);
    }
}

TEST_F(InputTest, AHeldKeyGivesOnePressUntilKeyRepeatIsBack)
{
    new kvtest::Recorder();
    // Key repeat is switched on at the server, so any repeat that fails to appear was turned off
    // by the engine.
    ASSERT_TRUE(x.setAutoRepeat(true, 100, 20));
    // While the input manager runs, the held key gives exactly one press and one release.
    EXPECT_EQ(std::make_pair(1, 1), holdSpace()) << "key repeat is off while the input manager runs";

    // Stopping the input manager brings the server's key repeat back.
    kv::InputManager::instance().stop();
    const auto repeated = holdSpace();
    EXPECT_GT(repeated.first, 5) << "the server repeats the held key once key repeat is back";
    // Repeats come only as presses; the release still arrives once.
    EXPECT_EQ(1, repeated.second);
    // Restores the server's key repeat for later tests.
    x.setAutoRepeat(true);
}

TEST_F(InputTest, KeyRepeatAsTheSettingsAsk)
{
    new kvtest::Recorder();
    ASSERT_TRUE(x.setAutoRepeat(true, 100, 20));
    kv::Settings settings;
    settings.keyRepeat = true;
    // With keyRepeat set, the input manager leaves server repeat on while it runs.
    kv::InputManager::instance().useSettings(settings);
    EXPECT_GT(holdSpace().first, 5) << "the server repeats the held key";
    x.setAutoRepeat(true);
}

TEST_F(InputTest, ClosingTheWindowIsIgnored)
{
    new kvtest::Recorder();
    ASSERT_TRUE(x.requestClose(window));
    ASSERT_TRUE(x.tap(XK_q)); // a marker behind the close request
    ASSERT_TRUE(pollUntil(2));
    settle(50);
    const std::vector<std::pair<int, int>> expected = {{47, PRESSED}, {47, RELEASED}};
    // Only the marker key's events arrive; the close request adds no keyboard or mouse event.
    EXPECT_EQ(expected, keysSeen());
    EXPECT_EQ(2u, inputSeen().size());
    EXPECT_TRUE(DisplayManager::instance().getWindow()->isOpen());
}

TEST_F(InputTest, TheCloseRequestReachesEveryObjectAndTheWindowStays)
{
    auto *first = new kvtest::Recorder();
    auto *second = new kvtest::Recorder();
    ASSERT_TRUE(x.requestClose(window));
    ASSERT_TRUE(x.tap(XK_q)); // a marker behind the close request
    ASSERT_TRUE(pollUntil(2));
    std::vector<int> closed;
    for (const Seen &s : kvtest::journal())
        if (s.type == kv::CLOSE_EVENT)
            closed.push_back(s.objectId);
    // The close event reaches each recorder in the order they were made.
    EXPECT_EQ(closed, (std::vector<int>{first->getId(), second->getId()}));
    EXPECT_TRUE(DisplayManager::instance().getWindow()->isOpen());
}

/// Input with every detail the window reports.
class FullInputTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        kv::Settings settings;
        // fullInput switches on button names, button releases and wheel deltas, as the tests below
        // check.
        settings.fullInput = true;
        kv::InputManager::instance().useSettings(settings);
    }
};

TEST_F(FullInputTest, ButtonsGoDownAndUpByName)
{
    new kvtest::Recorder();
    // Puts the pointer at a known spot, so each click's coordinates can be checked.
    ASSERT_TRUE(x.movePointer(window, 350, 768));
    settle(50);
    struct Case {
        int xButton;
        kv::MouseButton button;
    };
    for (const Case c :
         {Case{1, kv::MouseButton::Left}, Case{3, kv::MouseButton::Right}, Case{2, kv::MouseButton::Middle}}) {
        SCOPED_TRACE(c.xButton);
        kvtest::journal().clear();
        ASSERT_TRUE(x.button(c.xButton, true));
        // Press and release are both sent before polling; with full input each gives its own
        // event.
        ASSERT_TRUE(x.button(c.xButton, false));
        ASSERT_TRUE(pollUntil(2));
        settle(50);
        const std::vector<Input> seen = inputSeen();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].action, CLICKED);
        EXPECT_EQ(seen[1].action, RELEASED_BUTTON);
        for (const Input &in : seen) {
            // Both events carry the engine button matching the X button: 1 left, 3 right, 2
            // middle.
            EXPECT_EQ(in.code, static_cast<int>(c.button));
            EXPECT_EQ(in.x, 350.0f);
            EXPECT_EQ(in.y, 768.0f);
        }
    }
}

TEST_F(FullInputTest, TheWheelTellsHowFarAndWhichWay)
{
    auto *recorder = new kvtest::Recorder();
    std::vector<float> deltas;
    // The hook sees every event the recorder receives, so the wheel delta can be read from the
    // mouse event itself.
    recorder->onEvent = [&deltas](kvtest::Recorder &, const kv::Event *event) {
        if (event->getType() == kv::MOUSE_EVENT)
            deltas.push_back(static_cast<const kv::EventMouse *>(event)->getWheelDelta());
    };
    ASSERT_TRUE(x.movePointer(window, 100, 200));
    settle(50);
    kvtest::journal().clear();
    deltas.clear();
    // X reports the wheel as buttons: 4 away from the user, 5 towards, 6 and 7 sideways.
    for (int xButton : {4, 5, 5, 6}) {
        ASSERT_TRUE(x.button(xButton, true));
        ASSERT_TRUE(x.button(xButton, false));
    }
    ASSERT_TRUE(pollUntil(3));
    settle();
    const std::vector<Input> seen = inputSeen();
    // Four wheel steps are sent, but only three events come, because the sideways step (button 6)
    // gives none.
    ASSERT_EQ(seen.size(), 3u) << "the sideways wheel gives nothing";
    for (const Input &in : seen) {
        EXPECT_EQ(in.action, WHEEL);
        EXPECT_EQ(in.code, -1) << "no button";
        EXPECT_EQ(in.x, 100.0f);
        EXPECT_EQ(in.y, 200.0f);
    }
    // Button 4 gives +1, and each button-5 step gives -1.
    EXPECT_EQ(deltas, (std::vector<float>{1, -1, -1}));
}

TEST_F(FullInputTest, EveryKeyOfTheKeyboardHasItsCode)
{
    new kvtest::Recorder();
    struct Case {
        unsigned long keysym;
        KeyCode key;
    };
    const Case cases[] = {
        {XK_minus, KeyCode::Hyphen},
        {XK_KP_Subtract, KeyCode::Minus},
        {XK_equal, KeyCode::Plus},
        {XK_grave, KeyCode::Grave},
        {XK_BackSpace, KeyCode::Backspace},
        {XK_Delete, KeyCode::Delete},
        {XK_Home, KeyCode::Home},
        {XK_End, KeyCode::End},
        {XK_Prior, KeyCode::PageUp},
        {XK_Next, KeyCode::PageDown},
        {XK_Insert, KeyCode::Insert},
        {XK_Alt_L, KeyCode::LeftAlt},
        {XK_bracketleft, KeyCode::LeftBracket},
        {XK_bracketright, KeyCode::RightBracket},
        {XK_semicolon, KeyCode::Semicolon},
        {XK_apostrophe, KeyCode::Apostrophe},
        {XK_backslash, KeyCode::Backslash},
        {XK_KP_Add, KeyCode::NumpadPlus},
        {XK_Control_L, KeyCode::LeftCtrl},
        {XK_q, KeyCode::Q},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keysym);
        kvtest::journal().clear();
        // A keycode of 0 means the server's keyboard lacks the key, so the case fails here instead
        // of timing out.
        ASSERT_NE(x.keycode(c.keysym), 0u) << "the server's keyboard has no such key";
        ASSERT_TRUE(x.tap(c.keysym));
        ASSERT_TRUE(pollUntil(2));
        settle(20);
        const int key = static_cast<int>(c.key);
        EXPECT_EQ(keysSeen(), (std::vector<std::pair<int, int>>{{key, PRESSED}, {key, RELEASED}}));
    }
}

TEST_F(InputTest, WhetherAKeyIsDownNow)
{
    kv::InputManager &input = kv::InputManager::instance();
    EXPECT_FALSE(input.isKeyDown(KeyCode::A));
    ASSERT_TRUE(x.key(XK_a, true));
    // isKeyDown reads the keyboard state at the moment of the call; no poll runs between the key
    // press and the check.
    EXPECT_TRUE(input.isKeyDown(KeyCode::A));
    EXPECT_FALSE(input.isKeyDown(KeyCode::D));
    ASSERT_TRUE(x.key(XK_a, false));
    EXPECT_FALSE(input.isKeyDown(KeyCode::A));

    ASSERT_TRUE(x.key(XK_grave, true));
    EXPECT_TRUE(input.isKeyDown(KeyCode::Grave));
    // Tilde counts as down only while a shift key is held with grave.
    EXPECT_FALSE(input.isKeyDown(KeyCode::Tilde)) << "no shift";
    ASSERT_TRUE(x.key(XK_Shift_R, true));
    EXPECT_TRUE(input.isKeyDown(KeyCode::Tilde));
    EXPECT_TRUE(input.isKeyDown(KeyCode::RightShift));
    ASSERT_TRUE(x.key(XK_Shift_R, false));
    ASSERT_TRUE(x.key(XK_grave, false));

    // Keys kv 1.0 had no code for, asked whatever the input settings.
    ASSERT_TRUE(x.key(XK_minus, true));
    EXPECT_TRUE(input.isKeyDown(KeyCode::Hyphen));
    EXPECT_FALSE(input.isKeyDown(KeyCode::Minus)) << "the keypad's";
    ASSERT_TRUE(x.key(XK_minus, false));
    EXPECT_FALSE(input.isKeyDown(KeyCode::Hyphen));
    // Undefined never counts as down.
    EXPECT_FALSE(input.isKeyDown(KeyCode::Undefined));
}

// With no display started there is no window, and every key reads as up.
TEST(InputManagerTest, NoKeyIsDownWithoutAWindow) { EXPECT_FALSE(kv::InputManager::instance().isKeyDown(KeyCode::A)); }

TEST(InputManagerTest, InjectedMouseEventsKeepTheirButtonAndWheel)
{
    auto *recorder = new kvtest::Recorder();
    std::vector<std::pair<kv::MouseButton, float>> seen;
    recorder->onEvent = [&seen](kvtest::Recorder &, const kv::Event *event) {
        if (event->getType() == kv::MOUSE_EVENT) {
            const auto *mouse = static_cast<const kv::EventMouse *>(event);
            seen.emplace_back(mouse->getButton(), mouse->getWheelDelta());
        }
    };
    kv::InputManager &input = kv::InputManager::instance();
    // Injected events wait in a queue until pollInput delivers them, in the order they were
    // injected. A release keeps its button and has a wheel delta of 0.
    input.injectMouse(kv::MouseAction::Released, kv::Vector(1, 2), kv::MouseButton::Right);
    input.injectMouse(kv::MouseAction::Wheel, kv::Vector(1, 2), kv::MouseButton::Undefined, -2.5f);
    input.pollInput();
    const std::vector<std::pair<kv::MouseButton, float>> expected = {{kv::MouseButton::Right, 0.0f},
                                                                     {kv::MouseButton::Undefined, -2.5f}};
    EXPECT_EQ(seen, expected);
    kv::WorldManager::instance().stop();
}

TEST(InputManagerTest, StartNeedsTheDisplay)
{
    // The display was never started, so start fails and the manager stays stopped.
    EXPECT_EQ(-1, kv::InputManager::instance().start());
    EXPECT_FALSE(kv::InputManager::instance().isStarted());
    kv::InputManager::instance().pollInput(); // nothing to poll, nothing happens
}

TEST(InputManagerTest, MapsEverySfmlKeyCode)
{
    // The engine key for each numeric sf::Keyboard::Key value 0 … 100.
    std::vector<int> expected(101, -1);
    for (int code = 0; code <= 25; ++code)
        expected[code] = 31 + code; // A … Z
    expected[26] = 66;              // Num0
    for (int code = 27; code <= 35; ++code)
        expected[code] = 57 + code - 27; // Num1 … Num9
    expected[36] = 2;                    // Escape
    expected[37] = 15;                   // LControl
    expected[38] = 17;                   // LShift
    expected[41] = 16;                   // RControl
    expected[42] = 18;                   // RShift
    expected[49] = 13;                   // Comma
    expected[50] = 12;                   // Period
    expected[52] = 14;                   // Slash
    expected[55] = 10;                   // Equal
    expected[57] = 0;                    // Space
    expected[58] = 1;                    // Enter
    expected[60] = 3;                    // Tab
    expected[68] = 9;                    // Subtract
    for (int code = 71; code <= 74; ++code)
        expected[code] = 4 + code - 71; // Left, Right, Up, Down
    for (int code = 85; code <= 96; ++code)
        expected[code] = 19 + code - 85; // F1 … F12
    expected[100] = 8;                   // Pause

    for (int code = 0; code <= 100; ++code) {
        // Code 54 is left out here because its result depends on shift: 11 with shift, -1 without,
        // as checked below.
        if (code == 54)
            continue;
        for (bool shift : {false, true})
            EXPECT_EQ(expected[code], static_cast<int>(kv::InputManager::mapKey(code, shift)))
                << "code " << code << (shift ? " with shift" : "");
    }
    EXPECT_EQ(11, static_cast<int>(kv::InputManager::mapKey(54, true)));
    EXPECT_EQ(-1, static_cast<int>(kv::InputManager::mapKey(54, false)));
    // Codes outside 0 to 100, including the extremes of int, all give -1.
    for (int outside : {-1, -2, 101, 255, INT_MIN, INT_MAX})
        EXPECT_EQ(-1, static_cast<int>(kv::InputManager::mapKey(outside, true))) << "code " << outside;
}

TEST(InputManagerTest, AFullKeyboardMapsEveryKeyToACodeOfItsOwn)
{
    // With a full keyboard every SFML key 0 … 100 has a code, no two the same,
    // and the keys kv 1.0 mapped keep their codes.
    std::vector<int> owner(102, -1);
    for (int code = 0; code <= 100; ++code) {
        SCOPED_TRACE(code);
        // The third argument asks for the full keyboard map; the two-argument call is the older
        // map it must agree with.
        const int full = static_cast<int>(kv::InputManager::mapKey(code, false, true));
        const int old = static_cast<int>(kv::InputManager::mapKey(code, false));
        ASSERT_GE(full, 0);
        ASSERT_LE(full, 101);
        // A code already owned means two SFML keys share it.
        EXPECT_EQ(owner[full], -1) << "also the code of SFML key " << owner[full];
        owner[full] = code;
        if (old != -1) {
            EXPECT_EQ(full, old);
        }
    }
    const std::pair<int, KeyCode> named[] = {
        {56, KeyCode::Hyphen},     {54, KeyCode::Grave},   {59, KeyCode::Backspace}, {66, KeyCode::Delete},
        {64, KeyCode::Home},       {39, KeyCode::LeftAlt}, {43, KeyCode::RightAlt},  {46, KeyCode::LeftBracket},
        {67, KeyCode::NumpadPlus}, {75, KeyCode::Numpad0}, {84, KeyCode::Numpad9},   {99, KeyCode::F15},
    };
    for (const auto &[code, key] : named)
        EXPECT_EQ(kv::InputManager::mapKey(code, false, true), key) << "code " << code;
    EXPECT_EQ(kv::InputManager::mapKey(54, true, true), KeyCode::Tilde);
    // 101 lies past the last SFML key, so even the full map gives Undefined.
    EXPECT_EQ(kv::InputManager::mapKey(101, false, true), KeyCode::Undefined);
}
