// Another X client resizes the game's window again and again, between frames
// and while they are drawn and shown, as a window manager does while a player
// drags the window's border: the game lives through it, its log stays whole,
// and once the resizing stops every frame drawn in parts shows what the same
// frame drawn in full shows.

#include "DisplayManager.h"
#include "GameManager.h"
#include "InputManager.h"
#include "TestSupport.h"
#include "XInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using kv::Color;
using kv::Vector;

constexpr int RESIZES = 240;
constexpr int ROUNDS_ALONE = 10;
constexpr int FRAMES_AFTER = 8;

void cell(float x, float y, char ch, Color color) { DisplayManager::instance().drawChar(Vector(x, y), ch, color); }

/// Frame k of a scene of still rows with a block walking over them and a
/// counter ticking: each frame changes a few cells.
void drawScene(int k)
{
    const std::string text = "Resize me while I play; 0123456789 #@%&*+=-_|/\\";
    for (int row = 4; row < 80; row += 4)
        for (int column = 0; column < 100; column += 2)
            cell(static_cast<float>(column), static_cast<float>(row), text[(column + row) % text.size()],
                 static_cast<Color>(1 + (column / 5 + row) % 7));
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 4; ++dx)
            cell(static_cast<float>(5 + k % 90 + dx), static_cast<float>(30 + dy), '#', Color::Green);
    DisplayManager::instance().drawText(Vector(60, 2), "FRAME " + std::to_string(k), Color::White);
}

/// One frame as the game loop runs it: input (where the window's new size
/// arrives), drawing, showing; with something done between the input and the
/// drawing, while the game still takes the window for the size it last heard of.
void runFrame(int k, const std::function<void()> &meanwhile = {})
{
    kv::InputManager::instance().pollInput();
    if (meanwhile)
        meanwhile();
    drawScene(k);
    DisplayManager::instance().present();
}

/// Another X client, on a thread and a connection of its own, resizing the
/// window to sizes that grow and shrink in both directions, at moments that
/// fall between frames and within them, until it has resized it the number
/// of times.
class Resizer {
public:
    /// Resizes through its own connection, used by its thread alone.
    Resizer(kvtest::XInput &other, unsigned long window, int count)
        : thread([this, &other, window, count] { run(other, window, count); })
    {
    }
    ~Resizer() { thread.join(); }
    Resizer(const Resizer &) = delete;
    Resizer &operator=(const Resizer &) = delete;

    bool isDone() const { return done.load(); }
    int resizeCount() const { return resizes.load(); }
    const std::string &failure() const { return error; }

private:
    void run(kvtest::XInput &other, unsigned long window, int count)
    {
        std::mt19937 random(24);
        std::uniform_int_distribution<int> width(300, 1000);
        std::uniform_int_distribution<int> height(200, 1200);
        std::uniform_int_distribution<int> pauseUs(0, 24000);
        for (; other.ok() && resizes.load() < count; resizes.fetch_add(1)) {
            (void)other.askSize(window, width(random), height(random));
            std::this_thread::sleep_for(std::chrono::microseconds(pauseUs(random)));
        }
        if (!other.ok())
            error = other.error();
        done.store(true);
    }

    std::atomic<int> resizes{0};
    std::atomic<bool> done{false};
    std::string error;
    std::thread thread;
};

class WindowResizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch.linkRunFiles();
        ASSERT_TRUE(x.ok()) << x.error();
        ASSERT_TRUE(resizing.ok()) << resizing.error();
        // As in the game's own process, where nobody ignores X errors.
        kvtest::XInput::letXErrorsEndTheProcess();
        ASSERT_EQ(0, kv::GameManager::instance().start()) << "the game did not start";
        ASSERT_TRUE(DisplayManager::instance().hasWindow()) << "no window under this display";
        // Found on the display: asking the display for it would hand it out,
        // and a window handed out is drawn in full.
        window = x.windowTitled(kv::Settings().title);
        ASSERT_NE(0u, window);
    }

    void TearDown() override
    {
        DisplayManager::instance().setFullRedraw(false);
        kv::GameManager::instance().stop();
        DisplayManager::instance().stop();
    }

    /// The frames after the storm, each as the screen shows it.
    std::vector<std::uint64_t> framesAfter(int &drawnInParts)
    {
        std::vector<std::uint64_t> seen;
        for (int k = 0; k < FRAMES_AFTER; ++k) {
            runFrame(1000 + k);
            drawnInParts += DisplayManager::instance().wasLastFrameDrawnInParts() ? 1 : 0;
            seen.push_back(x.grab(window).fingerprint());
        }
        return seen;
    }

    kvtest::ScratchDir scratch;
    kvtest::XInput x;
    kvtest::XInput resizing;
    unsigned long window = 0;
};

TEST_F(WindowResizeTest, AWindowResizedFromOutsideWhileFramesAreDrawnInPartsKeepsTheGameAndItsPicture)
{
    // This thread resizes the window too, after the game heard of its size
    // and before it shows the frame, in a round of five frames: two left
    // alone, the second drawn in parts once the first painted what the last
    // resize uncovered; a little smaller; wide; narrow, so that the frame
    // drawn for the wide size meets a narrow window. The other client joins
    // in after a few rounds.
    std::mt19937 random(1);
    std::uniform_int_distribution<int> wide(800, 1000);
    std::uniform_int_distribution<int> narrow(300, 600);
    std::uniform_int_distribution<int> height(300, 1200);
    std::optional<Resizer> resizer;
    int frames = 0, drawnInPartsDuring = 0, ownResizes = 0;
    int width = 0, tall = 0;
    while (!resizer || !resizer->isDone()) {
        if (frames == ROUNDS_ALONE * 5)
            resizer.emplace(resizing, window, RESIZES);
        const int phase = frames % 5;
        if (phase == 2)
            width -= 10, tall -= 10;
        else
            width = phase == 3 ? wide(random) : narrow(random), tall = height(random);
        runFrame(frames++, [&] {
            if (phase >= 2)
                ownResizes += x.askSize(window, width, tall) ? 1 : 0;
        });
        drawnInPartsDuring += DisplayManager::instance().wasLastFrameDrawnInParts() ? 1 : 0;
    }
    ASSERT_EQ("", resizer->failure());
    ASSERT_EQ(RESIZES, resizer->resizeCount());
    resizer.reset();

    // The resizing stopped at a size the whole of which lies on the screen.
    ASSERT_TRUE(x.resize(window, 640, 720));
    ASSERT_TRUE(x.placeOnScreen(window));
    int drawnInPartsAfter = 0, drawnInFull = 0;
    const std::vector<std::uint64_t> inParts = framesAfter(drawnInPartsAfter);
    DisplayManager::instance().setFullRedraw(true);
    const std::vector<std::uint64_t> inFull = framesAfter(drawnInFull);
    for (int k = 0; k < FRAMES_AFTER; ++k)
        EXPECT_EQ(inFull[k], inParts[k]) << "frame " << k << " after the resizing stopped";
    if (DisplayManager::instance().keepsPicture()) {
        EXPECT_GT(drawnInPartsAfter, FRAMES_AFTER / 2);
    }
    std::cout << RESIZES << " + " << ownResizes << " resizes over " << frames << " frames, " << drawnInPartsDuring
              << " of them drawn in parts; " << drawnInPartsAfter << " of " << FRAMES_AFTER
              << " drawn in parts after.\n";

    kv::GameManager::instance().stop();
    const std::string log = scratch.read(kv::LOG_FILE_NAME);
    EXPECT_NE(std::string::npos, log.find("LogManager shutting down.")) << log;
}

} // namespace

TEST(XErrorTest, AnXErrorThatEndsTheGameClosesItsLogAndSaysWhyInOneLine)
{
    kvtest::ScratchDir scratch;
    scratch.linkRunFiles();
    // A request of the process's own refused, where no handler but Xlib's
    // would take it: the game's window is not the one it names.
    EXPECT_EXIT(
        {
            kvtest::XInput x;
            kvtest::XInput::letXErrorsEndTheProcess();
            if (kv::GameManager::instance().start() == 0 && DisplayManager::instance().hasWindow())
                (void)x.askSize(1, 10, 10);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1),
        "Error! The X display refused a request \\(BadWindow[^\n]*\\); the game ends\\.\n$");
    const std::string log = scratch.read(kv::LOG_FILE_NAME);
    EXPECT_NE(std::string::npos, log.find("The X display refused a request (BadWindow")) << log;
    EXPECT_NE(std::string::npos, log.find("LogManager shutting down.")) << log;
}
