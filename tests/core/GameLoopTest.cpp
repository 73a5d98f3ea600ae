// The game loop: the clock it measures frames with, the order of a frame's
// stages, the step count, and the ways the loop ends.

#include "Clock.h"
#include "DisplayManager.h"
#include "EventKeyboard.h"
#include "EventStep.h"
#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "Platform.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using kv::GameManager;
using kv::WorldManager;
using kvtest::journal;
using kvtest::Recorder;

// Fills in only the fields Clock::reading is checked against here: day of month down to
// millisecond.
kv::SystemTime at(int day, int hour, int minute, int second, int millisecond)
{
    kv::SystemTime time;
    time.dayOfMonth = day;
    time.hour = hour;
    time.minute = minute;
    time.second = second;
    time.millisecond = millisecond;
    return time;
}

/// The journal as "id type" lines, so a frame's course reads as a list.
std::vector<std::string> trace()
{
    // Each journal entry becomes one line, such as "3 kv-collision", so a mismatch shows the whole
    // order of a frame at once.
    std::vector<std::string> lines;
    for (const kvtest::Seen &seen : journal())
        lines.push_back(std::to_string(seen.objectId) + " " + seen.type);
    return lines;
}

/// The step numbers one object has seen.
std::vector<int> stepsSeenBy(int id)
{
    // Keeps the step count of each step event that object `id` received, in the order received.
    std::vector<int> steps;
    for (const kvtest::Seen &seen : journal())
        if (seen.objectId == id && seen.type == kv::STEP_EVENT)
            steps.push_back(seen.step);
    return steps;
}

// Gives the object a 1 by 1 box centred on its position, so it covers position ±0.5 on each axis.
// Objects join the world when they are constructed, and the world frees them when it deletes
// marked objects or stops.
Recorder *recorderAt(kv::Vector where, kv::Vector velocity = kv::Vector())
{
    auto *recorder = new Recorder;
    recorder->setBox(kv::Box(kv::Vector(-0.5f, -0.5f), 1, 1));
    recorder->setPosition(where);
    recorder->setVelocity(velocity);
    return recorder;
}

// A reading is the day-of-month, time and milliseconds as one count of microseconds, kept in 32
// bits. For example, 00:35:47.483 on day 0 is 2147.483 s, which is 2,147,483,000 µs, just under
// 2^31 − 1 = 2,147,483,647. Day 1 starts at 86,400,000,000 µs, which wraps to 500,654,080.
TEST(ClockTest, AReadingIsTheDayAndTimeInMicrosecondsWrappedTo32Bits)
{
    struct Case {
        kv::SystemTime time;
        std::int32_t reading;
    };
    const Case cases[] = {
        {at(0, 0, 0, 0, 0), 0},
        {at(0, 0, 0, 1, 1), 1001000},
        {at(0, 0, 35, 47, 483), 2147483000},
        {at(1, 0, 0, 0, 0), 500654080}, // 86,400,000,000 mod 2^32
        {at(1, 0, 0, 0, 1), 500655080},
        {at(15, 12, 30, 45, 500), 1015703648},
        {at(31, 23, 59, 59, 999), -1158939624}, // the largest reading of a month, wrapped negative
    };
    for (const Case &c : cases)
        EXPECT_EQ(kv::Clock::reading(c.time), c.reading)
            << "day " << c.time.dayOfMonth << " " << c.time.hour << ":" << c.time.minute << ":" << c.time.second << "."
            << c.time.millisecond;
}

// Elapsed time is the difference of two readings taken modulo 2^32. It is right whenever the true
// gap is under 2^31 µs, about 35.8 minutes. Half an hour, 1,800,000,000 µs, still fits.
TEST(ClockTest, DifferencesOfReadingsAreTheElapsedTimeAcrossMidnightAndTheWrap)
{
    struct Case {
        const char *name;
        kv::SystemTime from, to;
        std::int32_t elapsed;
    };
    const Case cases[] = {
        {"within a second", at(7, 10, 0, 0, 100), at(7, 10, 0, 0, 133), 33000},
        {"across midnight", at(4, 23, 59, 59, 990), at(5, 0, 0, 0, 10), 20000},
        // Day 5 01:05:39.181 is the first reading past 2^31 - 1: it wraps to a negative number.
        {"across the 32-bit wrap", at(5, 1, 5, 39, 100), at(5, 1, 5, 39, 300), 200000},
        {"half an hour", at(12, 8, 50, 0, 0), at(12, 9, 20, 0, 0), 1800000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The readings are subtracted as unsigned values so the wrap is well defined: signed
        // overflow would be undefined behaviour. Across midnight, 23:59:59.990 to 00:00:00.010
        // gives 20 ms, which is 20000 µs.
        const std::uint32_t from = static_cast<std::uint32_t>(kv::Clock::reading(c.from));
        const std::uint32_t to = static_cast<std::uint32_t>(kv::Clock::reading(c.to));
        EXPECT_EQ(static_cast<std::int32_t>(to - from), c.elapsed);
    }
    // Confirms that the wrap case really crosses from positive to negative readings, rather than
    // passing by luck.
    EXPECT_GT(kv::Clock::reading(at(5, 1, 5, 39, 100)), 0);
    EXPECT_LT(kv::Clock::reading(at(5, 1, 5, 39, 300)), 0);
}

TEST(ClockTest, MeasuresASleepOnTheWallClock)
{
    kv::Clock clock;
    kv::sleepMilliseconds(20);
    // Readings have millisecond resolution.
    EXPECT_GE(clock.elapsed(), 19000);
    // restart is expected to return the time up to that moment and start counting again from zero.
    EXPECT_GE(clock.restart(), 19000);
    EXPECT_GE(clock.elapsed(), 0);
}

// The frame time is 33 ms. The sleep is 33 minus the elapsed time, kept between 0 and 33: 10 ms
// elapsed leaves 23, and 34 or 50 leave 0. A negative elapsed time, which comes from a reading
// across a change of month, gets the full 33 rather than more.
TEST(GameLoopTest, TheSleepFillsTheFrameAndStaysWithinOneFrameTime)
{
    struct Case {
        int elapsedMs;
        int sleepMs;
    };
    // Negative times come from a reading across a change of month.
    const Case cases[] = {{0, 33}, {10, 23}, {32, 1}, {33, 0}, {34, 0}, {50, 0}, {-1, 33}, {-100000, 33}};
    const GameManager &game = GameManager::instance();
    EXPECT_EQ(game.getFrameTime(), 33);
    for (const Case &c : cases)
        EXPECT_EQ(game.sleepTimeAfter(c.elapsedMs), c.sleepMs) << "after " << c.elapsedMs << " ms";
}

// Each frame test starts with a started world and a boundary of 160 by 100 at the origin. Stopping
// the world in TearDown frees the objects the test created with new.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        (void)world.start();
        // The right edge at x = 160 is what makes the leaver at 159.5 end up outside the world
        // after one frame.
        world.setBoundary(kv::Box(kv::Vector(0, 0), 160, 100));
    }
    void TearDown() override { world.stop(); }

    WorldManager &world = WorldManager::instance();
    GameManager &game = GameManager::instance();
};

// Ids 0 to 4 follow construction order. In the step pass, object 0 injects a key and marks object
// 1, so all five still get the keyboard event. The update then deletes object 1 before any moves.
// The mover (2) at 30 would move to 31, where its box would overlap the wall (3), so both get a
// collision. The leaver (4) passes x = 160 and gets an out event. Only the four survivors are
// drawn.
TEST_F(FrameTest, AFrameStepsThenDeliversInputThenUpdatesThenDraws)
{
    Recorder *stepper = recorderAt(kv::Vector(10, 10));
    Recorder *doomed = recorderAt(kv::Vector(20, 10));
    Recorder *mover = recorderAt(kv::Vector(30, 10), kv::Vector(1, 0));
    Recorder *wall = recorderAt(kv::Vector(31, 10));
    Recorder *leaver = recorderAt(kv::Vector(159.5f, 10), kv::Vector(2, 0));
    // doomed is captured by value; the pointer is only passed to markForDeletion, which runs
    // before the update frees the object.
    stepper->onEvent = [doomed](Recorder &, const kv::Event *event) {
        if (event->getType() != kv::STEP_EVENT)
            return;
        kv::InputManager::instance().injectKey(kv::KeyCode::Space, kv::KeyAction::Pressed);
        WorldManager::instance().markForDeletion(doomed);
    };
    // Writing the destruction into the journal places the deletion within the frame's order in the
    // trace.
    doomed->onDestroy = [](Recorder &self) { journal().push_back({self.getId(), "destroyed"}); };

    game.runFrame();

    const std::vector<std::string> expected = {
        "0 kv-step",
        "1 kv-step",
        "2 kv-step",
        "3 kv-step",
        "4 kv-step",
        // A marked object is still in the world until the update deletes it.
        "0 kv::keyboard",
        "1 kv::keyboard",
        "2 kv::keyboard",
        "3 kv::keyboard",
        "4 kv::keyboard",
        "1 destroyed",
        "2 kv-collision",
        "3 kv-collision",
        "4 kv::out",
        "0 draw",
        "2 draw",
        "3 draw",
        "4 draw",
    };
    EXPECT_EQ(trace(), expected);
    // Objects are solid by default, so the blocked move leaves the mover where it was.
    EXPECT_EQ(mover->getPosition(), kv::Vector(30, 10));
    EXPECT_EQ(wall->getPosition(), kv::Vector(31, 10));
    // Leaving the boundary does not stop a move: the leaver ends at 159.5 + 2 and only gets the
    // out event.
    EXPECT_EQ(leaver->getPosition(), kv::Vector(161.5f, 10));
}

// The count is 0 before any frame. The first step event carries 1, so the count goes up before
// objects are stepped.
TEST_F(FrameTest, TheStepCountStartsAtOneAndGrowsByOnePerFrame)
{
    const Recorder *recorder = recorderAt(kv::Vector(10, 10));
    EXPECT_EQ(game.getStepCount(), 0);
    for (int frame = 1; frame <= 3; ++frame) {
        game.runFrame();
        EXPECT_EQ(game.getStepCount(), frame);
    }
    EXPECT_EQ(stepsSeenBy(recorder->getId()), (std::vector<int>{1, 2, 3}));
}

TEST_F(FrameTest, AnObjectCreatedDuringTheStepPassGetsItsFirstStepNextFrame)
{
    Recorder *parent = recorderAt(kv::Vector(10, 10));
    const Recorder *later = recorderAt(kv::Vector(20, 10));
    Recorder *child = nullptr;
    // The !child check creates only one child. Without it, a child would be made on every step
    // event the parent gets.
    parent->onEvent = [&child](Recorder &, const kv::Event *event) {
        if (event->getType() == kv::STEP_EVENT && !child)
            child = recorderAt(kv::Vector(30, 10));
    };

    game.runFrame();
    ASSERT_NE(child, nullptr);
    // The second frame is the child's first step, while `later`, built before the first frame,
    // gets both.
    game.runFrame();

    EXPECT_EQ(stepsSeenBy(parent->getId()), (std::vector<int>{1, 2}));
    EXPECT_EQ(stepsSeenBy(later->getId()), (std::vector<int>{1, 2}));
    EXPECT_EQ(stepsSeenBy(child->getId()), (std::vector<int>{2}));
    // Born before the rest of its first frame, it is drawn in it.
    EXPECT_EQ(child->drawCount, 2);
}

// The flag is set during the first step pass. run still completes that frame's steps and drawing,
// then returns without a second frame.
TEST_F(FrameTest, SettingFinishedEndsTheLoopAfterTheCurrentFrame)
{
    Recorder *quitter = recorderAt(kv::Vector(10, 10));
    const Recorder *after = recorderAt(kv::Vector(20, 10));
    quitter->onEvent = [](Recorder &, const kv::Event *event) {
        if (event->getType() == kv::STEP_EVENT)
            GameManager::instance().setFinished(true);
    };

    game.run();

    EXPECT_EQ(game.getStepCount(), 1);
    EXPECT_TRUE(game.isFinished());
    // The frame that set the flag still finished: every object stepped and was drawn.
    EXPECT_EQ(stepsSeenBy(after->getId()), (std::vector<int>{1}));
    EXPECT_EQ(quitter->drawCount, 1);
    EXPECT_EQ(after->drawCount, 1);
}

// run checks the flag before the first frame, so no event is sent and the step count stays 0.
TEST_F(FrameTest, ALoopThatIsAlreadyFinishedRunsNoFrame)
{
    recorderAt(kv::Vector(10, 10));
    game.setFinished(true);
    game.run();
    EXPECT_EQ(game.getStepCount(), 0);
    EXPECT_TRUE(journal().empty());
}

// The signal is raised from inside the second step pass. The loop is expected to finish that
// frame, including its drawing, and then stop, so both the step count and the draw count are 2.
void expectSignalEndsTheLoop(int signal)
{
#ifdef _WIN32
    // Windows sends Ctrl+C and a closing console as console events, not signals.
    (void)signal;
    // GTEST_SKIP returns from this helper, so nothing below it runs on Windows.
    GTEST_SKIP() << "stop requests arrive on Windows as console events";
#endif
    // This helper has no fixture, so it starts and stops the world itself; the final stop frees
    // the recorder.
    WorldManager &world = WorldManager::instance();
    (void)world.start();
    GameManager &game = GameManager::instance();
    // Installs the handlers that turn SIGINT and SIGTERM into the finished flag. It must come
    // before run so the raised signal sets the flag instead of ending the process.
    GameManager::stopOnSignals();
    Recorder *recorder = recorderAt(kv::Vector(10, 10));
    recorder->onEvent = [signal](Recorder &, const kv::Event *event) {
        // The cast is valid only after the type check. getStepCount picks the second frame.
        if (event->getType() == kv::STEP_EVENT && static_cast<const kv::EventStep *>(event)->getStepCount() == 2)
            std::raise(signal);
    };
    EXPECT_FALSE(game.isFinished());

    game.run();

    EXPECT_TRUE(game.isFinished());
    EXPECT_EQ(game.getStepCount(), 2);
    EXPECT_EQ(recorder->drawCount, 2);
    world.stop();
}

TEST(SignalTest, InterruptEndsTheLoopAfterTheCurrentFrame) { expectSignalEndsTheLoop(SIGINT); }

TEST(SignalTest, TerminateEndsTheLoopAfterTheCurrentFrame) { expectSignalEndsTheLoop(SIGTERM); }

TEST(GameManagerTest, StartOpensTheLogAndStopDeletesEveryObjectAndFinishes)
{
    kvtest::ScratchDir scratch;
    // Headless: core tests must not open windows beside the display tests.
    kvtest::runWithoutWindow();
    GameManager &game = GameManager::instance();
    WorldManager &world = WorldManager::instance();
    int started = -1;
    // capture collects whatever start prints, so the test output stays quiet.
    kvtest::capture([&] { started = game.start(); });
    ASSERT_EQ(started, 0);
    EXPECT_TRUE(kv::LogManager::instance().isStarted());
    EXPECT_TRUE(world.isStarted());
    // Without a window system the display cannot start, and input needs the display.
    EXPECT_FALSE(DisplayManager::instance().isStarted());
    EXPECT_FALSE(kv::InputManager::instance().isStarted());
    EXPECT_FALSE(game.isFinished());

    Recorder *first = recorderAt(kv::Vector(10, 10));
    Recorder *marked = recorderAt(kv::Vector(20, 10));
    // The id is read before the frame, because the update frees the object and the pointer is no
    // longer usable afterwards.
    const int markedId = marked->getId();
    world.markForDeletion(marked);
    int leftBehind = -1;
    // Like the hero leaving its game-over screen behind.
    first->onDestroy = [&leftBehind](Recorder &) {
        leftBehind = recorderAt(kv::Vector(30, 10))->getId();
        kv::LogManager::instance().log("freed the first\n");
    };
    game.runFrame();
    ASSERT_EQ(kvtest::destroyed(), (std::vector<int>{markedId}));

    game.stop();

    // The list still holds id 1 from the frame, followed by the objects stop freed: 0, then 2, the
    // object made during 0's destruction.
    EXPECT_EQ(kvtest::destroyed(), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(leftBehind, 2);
    EXPECT_EQ(world.getAllObjects().getCount(), 0);
    EXPECT_FALSE(world.isStarted());
    EXPECT_TRUE(game.isFinished());
    const std::string log = scratch.read("kavrin.log");
    EXPECT_EQ(log.rfind("LogManager started.\n", 0), 0u) << log;
    // The world stops before the log, so what its objects log on the way out is kept.
    const std::string last = "freed the first\nLogManager shutting down.\n";
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last) << log;
    // After stop the log refuses new lines and reports this on standard error.
    EXPECT_EQ(kvtest::capture([] { kv::LogManager::instance().log("after\n"); }).err, "Log file is not open!\n");
}

} // namespace
