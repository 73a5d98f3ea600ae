// The catch example's world, built in this tree from the example's own
// sources: everything it makes must be where the picture shows it.

#include "Catch.h"

#include "DisplayManager.h"
#include "GameHarness.h"
#include "GameManager.h"
#include "InputManager.h"
#include "TestSupport.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads each catch sprite file from the example's source folder, copies it into a scratch
// directory and starts the game before each test. If a file cannot be opened, exampleFile returns
// an empty string. The tests then load and populate the example world and drive it frame by frame,
// so loadCatch and populateCatch always follow SetUp's start. TearDown stops the game so each test
// starts afresh. One test checks positions for 400 frames. The other records a game steered by
// keys and the mouse, then replays it headless and expects the same counts.
std::string exampleFile(const std::string &name)
{
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/examples/catch/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::runWithoutWindow(); // the world's places need no window
        for (const char *sprite : {"drop.txt", "paddle.txt"})
            scratch.write(sprite, exampleFile(sprite));
        // capture collects what start prints; started keeps its result, and each test asserts it
        // is 0 before anything else.
        kvtest::capture([this] { started = kv::GameManager::instance().start(); });
    }
    void TearDown() override { kv::GameManager::instance().stop(); }

    kvtest::ScratchDir scratch;
    // Stays -1 if start never reports, so a failed SetUp shows as a failed assertion rather than a
    // pass.
    int started = -1;
};

TEST_F(CatchTest, EverythingItMakesIsInsideThePicture)
{
    ASSERT_EQ(started, 0);
    int loaded = -1;
    kvtest::capture([&loaded] { loaded = loadCatch(); });
    ASSERT_EQ(loaded, 0);
    populateCatch(0);
    const DisplayManager &display = DisplayManager::instance();
    // Two widths are used because view objects are measured in the grid scaled by VIEW_CELL_SCALE,
    // while drops and the paddle are measured in plain columns.
    const float columns = static_cast<float>(display.getVisibleColumns());
    const float viewColumns = static_cast<float>(display.getVisibleColumns(kv::VIEW_CELL_SCALE));

    int scores = 0, drops = 0;
    // Every object is checked after each of the 400 frames, so a single frame out of bounds fails
    // the test.
    for (int frame = 0; frame < 400; ++frame) {
        kv::GameManager::instance().runFrame();
        for (const kv::Object *object : kvtest::allObjects()) {
            if (const auto *view = dynamic_cast<const kv::ViewObject *>(object)) {
                // A view may start at column 0, but its last column must lie strictly inside the
                // scaled grid.
                const auto [first, last] = kvtest::viewColumnsOf(*view);
                EXPECT_GE(first, 0.0f) << view->getLabel();
                EXPECT_LT(last, viewColumns) << view->getLabel();
                // frame == 0 adds 1 only in the first frame, so scores counts the view objects
                // present then; two are expected.
                scores += frame == 0;
            } else if (object->getType() == "Drop" || object->getType() == "Paddle") {
                const kv::Box box = kv::worldBoxAt(object, object->getPosition());
                EXPECT_GE(box.corner.x, 0.0f) << object->getType();
                // The right edge may touch the picture width exactly but not pass it.
                EXPECT_LE(box.corner.x + box.width, columns) << object->getType();
                // Counts drop sightings over all frames, so one drop in any frame makes the count
                // positive.
                drops += object->getType() == "Drop";
            }
        }
    }
    EXPECT_EQ(scores, 2);
    EXPECT_GT(drops, 0);
}

// A short game of catch, the paddle steered by keys and the mouse, recorded as
// it runs; replayed without a window it runs the same frames to the same
// score, every frame matched.
TEST_F(CatchTest, ARecordedGameReplaysWithEveryFrameMatched)
{
    ASSERT_EQ(started, 0);
    kv::GameManager &game = kv::GameManager::instance();
    kv::InputManager &input = kv::InputManager::instance();
    // SetUp started with default settings; the game is stopped so it can restart with a record
    // file.
    game.stop();
    kv::Settings settings;
    settings.gameName = "catch";
    settings.recordFile = scratch.path() + "/catch.kvrec";
    // Folds start and loadCatch into one status; loadCatch is skipped if start fails.
    kvtest::capture([&] { started = game.start(settings) == 0 && loadCatch() == 0 ? 0 : -1; });
    ASSERT_EQ(started, 0);
    // The dropper's caught, missed and steps counters are what the replay must reproduce.
    const Dropper *played = populateCatch(0);
    // Until its three misses end the game, or 300 frames.
    int frames = 0;
    for (; frames < 300 && !game.isFinished(); ++frames) {
        // D is held over frames 20 to 59 and 150 to 189, and the mouse moves once at frame 90, so
        // both input paths go into the recording.
        if (frames == 20 || frames == 150)
            input.injectKey(kv::KeyCode::D, kv::KeyAction::Pressed);
        if (frames == 60 || frames == 190)
            input.injectKey(kv::KeyCode::D, kv::KeyAction::Released);
        if (frames == 90)
            input.injectMouse(kv::MouseAction::Moved, kv::Vector(100, 600));
        game.runFrame();
    }
    const int caught = played->caught, missed = played->missed, steps = played->steps;
    ASSERT_GT(caught + missed, 0) << "something fell in the recorded frames";
    game.stop();

    // Recording is turned off and replay turned on with the same file, headless, so the second run
    // is driven only by what was recorded.
    settings.recordFile.clear();
    settings.replayFile = scratch.path() + "/catch.kvrec";
    settings.headless = true;
    kvtest::capture([&] { started = game.start(settings) == 0 && loadCatch() == 0 ? 0 : -1; });
    ASSERT_EQ(started, 0);
    const Dropper *replayed = populateCatch(0);
    // run() plays the whole replay itself with no frame loop here, so its frame count must equal
    // the frames counted above.
    kvtest::capture([&] { game.run(); });
    // For example, if the loop ran all 300 frames the summary must read "replay: 300 frames, all
    // matched".
    EXPECT_EQ(game.getReplayStatus().summary(), "replay: " + std::to_string(frames) + " frames, all matched");
    EXPECT_EQ(replayed->caught, caught);
    EXPECT_EQ(replayed->missed, missed);
    EXPECT_EQ(replayed->steps, steps);
}

} // namespace
