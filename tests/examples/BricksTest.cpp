// The bricks example's world, built in this tree from the example's own
// sources and driven by injected input: where everything is, what the mouse
// does, the close request, and a round after a restart.

#include "Bricks.h"

#include "DisplayManager.h"
#include "EventClose.h"
#include "GameHarness.h"
#include "GameManager.h"
#include "InputManager.h"
#include "TestSupport.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using kv::GameManager;
using kv::MouseAction;
using kv::MouseButton;
using kv::Vector;

class BricksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::runWithoutWindow(); // the world needs no window
        // startRound returns the game's start result; 0 means it started.
        ASSERT_EQ(startRound(), 0);
        int loaded = -1;
        kvtest::capture([&loaded] { loaded = loadBricks(); });
        ASSERT_EQ(loaded, 0);
        // The argument limits a round's steps: with 5, run() returns after five steps (see the
        // restart test). With 0, the tests drive frames themselves.
        referee = populateBricks(0);
        // Both are found among the world's objects after population.
        paddle = kvtest::findObject<Paddle>();
        ball = kvtest::findObject<Ball>();
        ASSERT_NE(paddle, nullptr);
        ASSERT_NE(ball, nullptr);
    }
    void TearDown() override { GameManager::instance().stop(); }

    static int startRound()
    {
        int started = -1;
        kvtest::capture([&started] {
            // The assets are read from the example's own source tree.
            started = GameManager::instance().start(bricksSettings(KV_SOURCE_DIR "/examples/bricks/assets"));
        });
        return started;
    }

    // Each injected event is followed by a frame so that the game handles it before the test
    // checks anything.
    static void mouse(MouseAction action, Vector pixel, MouseButton button = MouseButton::Undefined, float wheel = 0)
    {
        kv::InputManager::instance().injectMouse(action, pixel, button, wheel);
        GameManager::instance().runFrame();
    }

    kvtest::ScratchDir scratch;
    Referee *referee = nullptr;
    Paddle *paddle = nullptr;
    Ball *ball = nullptr;
};

TEST_F(BricksTest, TheGridFillsTheLandscapePictureAndEverythingIsInIt)
{
    const DisplayManager &display = DisplayManager::instance();
    // 960 pixels over 120 columns makes each cell 8 pixels wide.
    ASSERT_EQ(display.getPictureWidth(), 960u);
    ASSERT_EQ(display.getVisibleColumns(), 120);
    ASSERT_EQ(display.getVisibleRows(), 30);
    EXPECT_EQ(kvtest::countOfType("Brick"), 50);
    // View objects are checked against the view's columns at the view cell scale, not against the
    // world's.
    const float viewColumns = static_cast<float>(display.getVisibleColumns(kv::VIEW_CELL_SCALE));
    for (int frame = 0; frame < 300; ++frame) {
        GameManager::instance().runFrame();
        // Over 300 frames every placed object must stay inside the 120 by 30 world; the referee
        // has no place and is skipped.
        for (const kv::Object *object : kvtest::allObjects()) {
            if (const auto *view = dynamic_cast<const kv::ViewObject *>(object)) {
                const auto [first, last] = kvtest::viewColumnsOf(*view);
                EXPECT_GE(first, 0.0f);
                EXPECT_LT(last, viewColumns);
                continue;
            }
            if (object->getType() == "Referee")
                continue;
            const kv::Box box = kv::worldBoxAt(object, object->getPosition());
            EXPECT_GE(box.corner.x, 0.0f) << object->getType();
            EXPECT_LE(box.corner.x + box.width, 120.0f) << object->getType();
            EXPECT_GE(box.corner.y, 0.0f) << object->getType();
            // A missed ball falls out at the bottom: only it may go lower.
            if (object->getType() != "Ball") {
                EXPECT_LE(box.corner.y + box.height, 30.0f) << object->getType();
            }
        }
    }
    EXPECT_TRUE(ball->isServed()) << "served by itself";
    EXPECT_GT(referee->result().bricksHit, 0);
}

TEST_F(BricksTest, TheMouseSteersServesAndPauses)
{
    // Cells are 8 pixels wide: pixel 480 is column 60.
    mouse(MouseAction::Moved, Vector(480, 300));
    EXPECT_EQ(paddle->getPosition().x, 60.0f);
    mouse(MouseAction::Wheel, Vector(480, 300), MouseButton::Undefined, 1);
    // Each wheel notch moves the paddle four columns: 60 + 4 = 64, then 64 - 8 = 56.
    EXPECT_EQ(paddle->getPosition().x, 64.0f);
    mouse(MouseAction::Wheel, Vector(480, 300), MouseButton::Undefined, -2);
    EXPECT_EQ(paddle->getPosition().x, 56.0f);
    mouse(MouseAction::Moved, Vector(0, 300));
    // Pixel 0 would be column 0, but the paddle is held at 5.5.
    EXPECT_EQ(paddle->getPosition().x, 5.5f) << "kept inside the world";

    mouse(MouseAction::Clicked, Vector(0, 300), MouseButton::Left);
    EXPECT_FALSE(ball->isServed()) << "serving waits for the release";
    // Releasing the right button does not serve.
    mouse(MouseAction::Released, Vector(0, 300), MouseButton::Right);
    EXPECT_FALSE(ball->isServed());
    mouse(MouseAction::Released, Vector(0, 300), MouseButton::Left);
    EXPECT_TRUE(ball->isServed());
    EXPECT_NE(ball->getVelocity().y, 0.0f);

    // The right click toggles the pause, and the frame that mouse() runs must not move the ball.
    mouse(MouseAction::Clicked, Vector(0, 300), MouseButton::Right);
    EXPECT_TRUE(ball->isPaused());
    const Vector stopped = ball->getPosition();
    GameManager::instance().runFrame();
    EXPECT_EQ(ball->getPosition(), stopped);
    mouse(MouseAction::Clicked, Vector(0, 300), MouseButton::Right);
    EXPECT_FALSE(ball->isPaused());
    // Unpausing lets the click's own frame move the ball again.
    EXPECT_NE(ball->getPosition(), stopped);
}

TEST_F(BricksTest, TheCloseRequestEndsTheRoundAndTheGame)
{
    GameManager::instance().runFrame();
    EXPECT_FALSE(GameManager::instance().isFinished());
    // The broadcast alone finishes the game; no frame is needed.
    kv::WorldManager::instance().broadcast(kv::EventClose());
    EXPECT_TRUE(GameManager::instance().isFinished());
    EXPECT_TRUE(referee->result().quit);
}

TEST_F(BricksTest, ARoundAfterARestartBeginsAfresh)
{
    for (int frame = 0; frame < 100; ++frame)
        GameManager::instance().runFrame();
    // The referee counts one step per frame.
    EXPECT_EQ(referee->result().steps, 100);
    GameManager::instance().stop();
    // Stopping the game empties the world.
    EXPECT_EQ(kv::WorldManager::instance().getAllObjects().getCount(), 0);

    ASSERT_EQ(startRound(), 0);
    referee = populateBricks(5);
    // With a limit of 5, run() returns after five steps.
    GameManager::instance().run();
    EXPECT_EQ(referee->result().steps, 5);
    // The referee, the bricks and the game's step count all start over instead of carrying on from
    // the first round.
    EXPECT_EQ(referee->result().ballsLeft, 3);
    EXPECT_EQ(kvtest::countOfType("Brick"), 50);
    EXPECT_EQ(GameManager::instance().getStepCount(), 5);
}

} // namespace
