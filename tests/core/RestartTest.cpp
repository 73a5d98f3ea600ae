// Starting again after a stop, objects made too early, emptying the world,
// and what the loop tells of its frames' real length.

#include "EventStep.h"
#include "GameManager.h"
#include "ResourceManager.h"
#include "Settings.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using kv::GameManager;
using kv::WorldManager;
using kvtest::Recorder;

/// Quick frames, headless.
class RestartTest : public ::testing::Test {
protected:
    // Every test runs headless with 1 ms frames, so runs of several frames finish quickly.
    void SetUp() override
    {
        kvtest::runWithoutWindow();
        settings.frameTimeMs = 1;
    }
    void TearDown() override
    {
        // Stopping in TearDown, with output captured, leaves no running game for the next test
        // even when an assertion ended this one early.
        kvtest::capture([] { GameManager::instance().stop(); });
    }

    int start()
    {
        int started = -1;
        kvtest::capture([&] { started = GameManager::instance().start(settings); });
        return started;
    }

    /// An object that ends the loop in the step event of the given frame.
    static Recorder *finisherAt(int step)
    {
        // Not deleted here: the world destroys it when the game stops, as the tests below check.
        auto *finisher = new Recorder;
        finisher->onEvent = [step](Recorder &, const kv::Event *event) {
            // Ends the loop in the step event whose count equals step, so run() returns with
            // getStepCount() equal to it; with 3 the first test expects 3.
            if (event->getType() == kv::STEP_EVENT && static_cast<const kv::EventStep *>(event)->getStepCount() == step)
                GameManager::instance().setFinished(true);
        };
        return finisher;
    }

    kvtest::ScratchDir scratch;
    kv::Settings settings;
};

TEST_F(RestartTest, StopThenStartThenRunRunsAgainFromTheFirstStep)
{
    GameManager &game = GameManager::instance();
    for (int round = 1; round <= 2; ++round) {
        // The second round must behave like the first: after stop and start, not finished and at
        // step 0.
        SCOPED_TRACE(round);
        ASSERT_EQ(start(), 0);
        EXPECT_FALSE(game.isFinished());
        EXPECT_EQ(game.getStepCount(), 0);
        // Made after the start, since objects made before it are left out of the world.
        finisherAt(3);
        game.run();
        EXPECT_EQ(game.getStepCount(), 3);
        game.stop();
        EXPECT_TRUE(game.isFinished());
        EXPECT_EQ(WorldManager::instance().getAllObjects().getCount(), 0);
    }
}

TEST_F(RestartTest, ObjectsMadeBeforeTheStartAreLeftOutLoudly)
{
    new Recorder;
    new Recorder;
    const kvtest::Captured seen = kvtest::capture([] { (void)GameManager::instance().start(); });
    // Both early objects are counted in one warning and kept out of the world, yet the stop still
    // destroys them.
    EXPECT_EQ(seen.err, "Warning: 2 object(s) made before the world started are left out of it.\n");
    EXPECT_EQ(WorldManager::instance().getAllObjects().getCount(), 0);
    GameManager::instance().stop();
    EXPECT_EQ(kvtest::destroyed().size(), 2u) << "still freed at the stop";
}

TEST_F(RestartTest, MarkingEveryObjectEmptiesTheWorldAtTheNextUpdate)
{
    ASSERT_EQ(start(), 0);
    WorldManager &world = WorldManager::instance();
    Recorder *clearer = new Recorder;
    new Recorder;
    new Recorder;
    Recorder *newcomer = nullptr;
    // Marks every object, itself included, then makes one more in the same step event; the
    // newcomer check keeps this to once.
    clearer->onEvent = [&](Recorder &, const kv::Event *event) {
        if (event->getType() == kv::STEP_EVENT && !newcomer) {
            world.markAllForDeletion();
            newcomer = new Recorder; // the first object of the new round
        }
    };
    GameManager::instance().runFrame();
    // The three Recorders made before the frame are destroyed within it; the newcomer, made after
    // the mark, is the only object left.
    EXPECT_EQ(kvtest::destroyed(), (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(world.getAllObjects().getCount(), 1);
    EXPECT_EQ(world.getAllObjects().at(0), newcomer);
}

TEST_F(RestartTest, TheLoopTellsHowLongItsFramesReallyTake)
{
    // Frames long enough that a loaded machine's own delays never overrun one:
    // only the frame made slow on purpose does.
    settings.frameTimeMs = 100;
    ASSERT_EQ(start(), 0);
    GameManager &game = GameManager::instance();
    EXPECT_EQ(game.getOverrunCount(), 0);
    int workOfTheSlowFrame = -1;
    auto *slow = new Recorder;
    slow->onEvent = [&](Recorder &, const kv::Event *event) {
        if (event->getType() != kv::STEP_EVENT)
            return;
        const int step = static_cast<const kv::EventStep *>(event)->getStepCount();
        // Sleeping 160 ms in step 2 makes that frame overrun its 100 ms; read in step 3,
        // getLastWorkMs reports that previous frame's work.
        if (step == 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(160));
        if (step == 3)
            workOfTheSlowFrame = game.getLastWorkMs();
        if (step == 4)
            game.setFinished(true);
    };
    game.run();
    EXPECT_GE(workOfTheSlowFrame, 160);
    // Exactly one overrun: only step 2 is slowed, and the last frame slept out its time, so its
    // length reaches 100 ms.
    EXPECT_EQ(game.getOverrunCount(), 1);
    EXPECT_GE(game.getLastFrameMs(), 100) << "the last frame slept out its frame time";

    // A new start counts afresh.
    game.stop();
    // A new start resets the overrun count and the last frame length to 0.
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(game.getOverrunCount(), 0);
    EXPECT_EQ(game.getLastFrameMs(), 0);
}

/// Files this process holds open; -1 where the system does not tell.
int openFileCount()
{
#ifdef __linux__
    std::error_code error;
    int count = 0;
    // Each entry of /proc/self/fd is one open descriptor; an error in opening or stepping gives -1
    // rather than a partial count.
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error))
        ++count;
    return error ? -1 : count;
#else
    // Elsewhere the count is unknown and the open-file comparison below is skipped.
    return -1;
#endif
}

TEST_F(RestartTest, SoundsAndMusicLoadedEveryRoundAreFreedAtEveryStop)
{
    scratch.linkRunFiles();
    GameManager &game = GameManager::instance();
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    const char *const sounds[] = {"fire.wav", "jump-sound.wav", "win.wav"};
    const char *const music[] = {"start-music.wav", "In-game-music.wav"};
    int filesAfterFirstRound = -1;
    // Sixty rounds make anything a stop fails to free add up, in files held open or in errors
    // written to the log.
    for (int round = 1; round <= 60; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(start(), 0);
        // The resource manager is started after the game manager each round and stopped before it,
        // and must begin each round empty.
        ASSERT_EQ(resources.start(), 0);
        EXPECT_EQ(resources.getSoundCount(), 0);
        EXPECT_EQ(resources.getMusicCount(), 0);
        for (const char *file : sounds)
            ASSERT_EQ(resources.loadSound(file, file), 0);
        for (const char *file : music)
            ASSERT_EQ(resources.loadMusic(file, file), 0);
        resources.getMusic("start-music.wav")->play(true);
        finisherAt(2);
        game.run();
        resources.stop();
        game.stop();
        EXPECT_EQ(resources.getSoundCount(), 0);
        EXPECT_EQ(resources.getMusicCount(), 0);
        if (round == 1)
            filesAfterFirstRound = openFileCount();
    }
    const std::string log = scratch.read("kavrin.log");
    EXPECT_EQ(log.find("array full"), std::string::npos);
    EXPECT_EQ(log.find("Unable"), std::string::npos);
    if (filesAfterFirstRound >= 0) {
        EXPECT_LE(openFileCount(), filesAfterFirstRound) << "files held after 60 rounds";
    }
}

TEST_F(RestartTest, AGameWithoutSoundsNeedsNoAudioDevice)
{
    // Run on its own, as the suite runs it, this process has made nothing
    // that plays yet, and nothing may look for a device.
    kvtest::setEnvironment("ALSOFT_DRIVERS", "no-such-driver");
    const kvtest::Captured seen = kvtest::capture([&] {
        // ASSERT inside the lambda returns from the lambda only, not from the test.
        ASSERT_EQ(GameManager::instance().start(settings), 0);
        finisherAt(3);
        GameManager::instance().run();
        GameManager::instance().stop();
    });
    EXPECT_EQ(seen.err, "");
    // Puts the null driver back for the tests that run after this one.
    kvtest::setEnvironment("ALSOFT_DRIVERS", "null");
}

} // namespace
