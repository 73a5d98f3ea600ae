// The window on a screen too small for its full 700 x 1536 pixels: it opens
// smaller, scaled by one factor, shows the whole picture, and pointer
// positions still arrive in the picture's own pixels. CTest runs this file's
// tests on private X servers with screens of 1366 x 768 and 1920 x 1080.

#include "DisplayManager.h"
#include "EventMouse.h"
#include "GameScreens.h"
#include "InputManager.h"
#include "ProgramRunner.h"
#include "SfmlCompat.h"
#include "TestSupport.h"
#include "WorldManager.h"
#include "XInput.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr float PICTURE_WIDTH = 700.0f;
constexpr float PICTURE_HEIGHT = 1536.0f;
using kvtest::SCREEN_TIMEOUT_MS;
using kvtest::WINDOW_TIMEOUT_MS;

/// The X screen's size, read from the server rather than through SFML.
void screenSize(kvtest::XInput &x, int &width, int &height)
{
    ASSERT_TRUE(x.ok()) << x.error();
    ASSERT_TRUE(x.screenSize(width, height));
    ASSERT_LT(height, static_cast<int>(PICTURE_HEIGHT)) << "these tests need a screen smaller than the window";
    std::printf("screen %d x %d\n", width, height);
}

/// The window is smaller than the picture, lies wholly within the screen and
/// keeps the picture's shape to within a pixel.
void expectFitsTheScreen(int windowWidth, int windowHeight, int screenWidth, int screenHeight)
{
    std::printf("window %d x %d\n", windowWidth, windowHeight);
    EXPECT_LE(windowWidth, screenWidth);
    EXPECT_LE(windowHeight, screenHeight);
    EXPECT_NEAR(PICTURE_WIDTH / PICTURE_HEIGHT * static_cast<float>(windowHeight), static_cast<float>(windowWidth),
                1.0f);
}

/// The mouse events the journal holds.
std::vector<kvtest::Seen> mouseSeen()
{
    std::vector<kvtest::Seen> seen;
    for (const kvtest::Seen &s : kvtest::journal())
        if (s.type == kv::MOUSE_EVENT)
            seen.push_back(s);
    return seen;
}

/// Polls the input manager until a click has arrived, or two seconds pass.
bool pollUntilClicked(kvtest::Seen &click)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
        kv::InputManager::instance().pollInput();
        for (const kvtest::Seen &s : mouseSeen())
            if (s.action == static_cast<int>(kv::MouseAction::Clicked)) {
                click = s;
                return true;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

/// A pixel of the window.
struct Place {
    int x, y;
};

/// The engine's own display and input in this process, on the small screen.
class SmallScreenTest : public ::testing::Test {
protected:
    /// Clicks the window at a pixel with the real pointer and waits for the
    /// click to reach the objects: false when any step fails.
    bool clickAt(unsigned long handle, Place place, kvtest::Seen &click)
    {
        kvtest::journal().clear();
        return x.movePointer(handle, place.x, place.y) && x.button(1, true) && x.button(1, false)
               && pollUntilClicked(click);
    }

    void SetUp() override
    {
        scratch.linkRunFiles();
        ASSERT_NO_FATAL_FAILURE(screenSize(x, screenWidth, screenHeight));
        ASSERT_EQ(0, DisplayManager::instance().start());
        ASSERT_EQ(0, kv::InputManager::instance().start());
        window = DisplayManager::instance().getWindow();
        ASSERT_TRUE(x.focus(kv::sfml::nativeHandle(*window)));
    }

    void TearDown() override
    {
        kv::WorldManager::instance().stop();
        kv::InputManager::instance().stop();
        DisplayManager::instance().stop();
    }

    kvtest::ScratchDir scratch;
    kvtest::XInput x;
    int screenWidth = 0, screenHeight = 0;
    sf::RenderWindow *window = nullptr; // non-owning: the display manager's
};

TEST_F(SmallScreenTest, TheWindowOpensScaledDownToFitTheScreen)
{
    const sf::Vector2u size = window->getSize();
    expectFitsTheScreen(static_cast<int>(size.x), static_cast<int>(size.y), screenWidth, screenHeight);
    const sf::Vector2u screen(static_cast<unsigned>(screenWidth), static_cast<unsigned>(screenHeight));
    EXPECT_EQ(DisplayManager::windowSizeFor(screen), size) << "SFML's desktop is the X screen";
    int left = 0, top = 0;
    ASSERT_TRUE(x.origin(kv::sfml::nativeHandle(*window), left, top));
    std::printf("window at %d, %d\n", left, top);
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_LE(left + static_cast<int>(size.x), screenWidth);
    EXPECT_LE(top + static_cast<int>(size.y), screenHeight);
    // The engine still works in the full picture's pixels.
    EXPECT_EQ(2048.0f, DisplayManager::instance().getGridPixelWidth());
    EXPECT_EQ(1536.0f, DisplayManager::instance().getGridPixelHeight());
    EXPECT_FLOAT_EQ(16.0f, DisplayManager::instance().getCellHeight());
}

TEST_F(SmallScreenTest, ClicksArriveInThePicturesOwnPixels)
{
    new kvtest::Recorder();
    const sf::Vector2u size = window->getSize();
    const float windowWidth = static_cast<float>(size.x), windowHeight = static_cast<float>(size.y);
    // One window pixel covers this many of the picture's.
    const float pixelInPicture = PICTURE_HEIGHT / windowHeight;
    const unsigned long handle = kv::sfml::nativeHandle(*window);
    const Place places[] = {{0, 0},
                            {static_cast<int>(size.x) / 2, static_cast<int>(size.y) / 4},
                            {static_cast<int>(size.x) - 1, static_cast<int>(size.y) - 1}};
    for (const Place &place : places) {
        SCOPED_TRACE("window pixel " + std::to_string(place.x) + ", " + std::to_string(place.y));
        kvtest::Seen click;
        ASSERT_TRUE(clickAt(handle, place, click));
        EXPECT_NEAR(static_cast<float>(place.x) * PICTURE_WIDTH / windowWidth, click.x, pixelInPicture);
        EXPECT_NEAR(static_cast<float>(place.y) * PICTURE_HEIGHT / windowHeight, click.y, pixelInPicture);
    }
}

/// The smallest box around the lit pixels of a window's picture.
struct LitBox {
    int left, top, right, bottom;
};

LitBox litBox(const kvtest::WindowPixels &pixels)
{
    LitBox box{pixels.width, pixels.height, 0, 0};
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.red(x, y) || pixels.green(x, y) || pixels.blue(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

TEST_F(SmallScreenTest, AResizedWindowKeepsThePicturesShapeBetweenBars)
{
    new kvtest::Recorder();
    const unsigned long handle = kv::sfml::nativeHandle(*window);
    const sf::Vector2u sizes[] = {{600, 600}, {300, 720}}; // bars at the sides; bars above and below
    for (const sf::Vector2u size : sizes) {
        SCOPED_TRACE("window " + std::to_string(size.x) + " x " + std::to_string(size.y));
        window->setSize(size);
        ASSERT_TRUE(x.placeOnScreen(handle));
        // The resize event reaches the display through the input manager.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < until) {
            kv::InputManager::instance().pollInput();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }

        const float width = static_cast<float>(size.x), height = static_cast<float>(size.y);
        const float scale = std::min(width / PICTURE_WIDTH, height / PICTURE_HEIGHT);
        const float left = (width - PICTURE_WIDTH * scale) / 2, top = (height - PICTURE_HEIGHT * scale) / 2;

        // A white picture shows where the picture lies; black bars fill the
        // rest. The frame drawn on a resize may still go to the old size's
        // buffer, so the second one is read, as the game's next frame shows it.
        // Drawing of one's own goes through getWindow() each frame, which tells
        // the display that the frame is not the same as the one on screen.
        for (int frame = 0; frame < 2; ++frame) {
            sf::RectangleShape picture(sf::Vector2f(PICTURE_WIDTH, PICTURE_HEIGHT));
            picture.setFillColor(sf::Color::White);
            DisplayManager::instance().getWindow()->draw(picture);
            DisplayManager::instance().present();
        }
        const kvtest::WindowPixels pixels = x.grab(handle);
        ASSERT_FALSE(pixels.empty());
        const LitBox lit = litBox(pixels);
        EXPECT_NEAR(left, lit.left, 1.0f);
        EXPECT_NEAR(top, lit.top, 1.0f);
        EXPECT_NEAR(width - left, lit.right, 1.0f);
        EXPECT_NEAR(height - top, lit.bottom, 1.0f);

        // The picture's middle and its top-left corner, wherever they now lie.
        const Place places[] = {{static_cast<int>(width / 2), static_cast<int>(height / 2)},
                                {static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(top))}};
        for (const Place &place : places) {
            kvtest::Seen click;
            ASSERT_TRUE(clickAt(handle, place, click));
            EXPECT_NEAR((static_cast<float>(place.x) - left) / scale, click.x, 1.0f / scale);
            EXPECT_NEAR((static_cast<float>(place.y) - top) / scale, click.y, 1.0f / scale);
        }
    }
}

/// The real program on the small screen, judged by screenshots of its window.
class SmallScreenProgramTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (!HasFailure() || !program)
            return;
        kvtest::reportFailedRun(*program, "/tmp/kv-screen-" + std::to_string(screenHeight) + ".png");
    }

    kvtest::ScratchDir dir;
    std::unique_ptr<kvtest::ProgramRunner> program;
    int screenHeight = 0;
};

TEST_F(SmallScreenProgramTest, TheWholeGameIsOnTheScreen)
{
    kvtest::XInput x;
    int screenWidth = 0;
    ASSERT_NO_FATAL_FAILURE(screenSize(x, screenWidth, screenHeight));
    dir.linkRunFiles();
    program = std::make_unique<kvtest::ProgramRunner>(dir.path());
    ASSERT_TRUE(program->start());
    kvtest::ProgramRunner &run = *program;
    ASSERT_TRUE(run.waitForWindow(WINDOW_TIMEOUT_MS)) << "no window";

    // A screenshot is only had when the whole window is on the screen.
    ASSERT_TRUE(run.waitForScreen(kvtest::showsStartScreen, SCREEN_TIMEOUT_MS)) << "no start screen";
    const kvtest::Screenshot &start = run.lastScreenshot();
    expectFitsTheScreen(start.width(), start.height(), screenWidth, screenHeight);

    // The ground row at the bottom and the heads-up display at the top.
    ASSERT_TRUE(run.tap(XK_p));
    EXPECT_TRUE(run.waitForScreen(kvtest::showsFirstLevel, SCREEN_TIMEOUT_MS)) << "no first level after P";

    kvtest::giveUp(run);
}

} // namespace
