/*
 * Runs the program's life around a fixed-rate loop. start() checks the settings, opens any
 * recording or replay, hands the settings out, then starts the log, timer resolution, display,
 * input and world; stop() undoes them in turn. run() repeats runFrame(), padding each frame to the
 * frame time unless the replay runs unpaced or at full speed. Each frame sits between the
 * recording session's beginFrame and endFrame.
 */
#include "GameManager.h"

#include "Clock.h"
#include "DisplayManager.h"
#include "EventStep.h"
#include "InputManager.h"
#include "LogManager.h"
#include "Platform.h"
#include "RecordingSession.h"
#include "ResourceManager.h"
#include "WorldManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kv {

namespace {
// Both start() and stop() pass this same value, so the resolution asked for at the start is the
// one released.
constexpr int TIMER_RESOLUTION_MS = 1;
/// The window or its connection is gone and with it every way to go on: the
/// log gets its shut-down line and the process ends at once, without the exit
/// handlers that would speak to the X server again.
[[noreturn]] void endAfterLoss(const std::string &lost)
{
    std::fprintf(stderr, "Error! %s; the game ends.\n", lost.c_str());
    std::fflush(stderr);
    LogManager::instance().log("%s.\n", lost.c_str());
    LogManager::instance().stop();
    // std::_Exit flushes no stdio buffers, so output the game already printed must be flushed here
    // or it is lost.
    std::fflush(stdout);
    std::_Exit(1);
}

[[noreturn]] void endAfterWindowSystemLoss()
{
    endAfterLoss(std::string("Lost the connection to the ") + windowSystemName());
}

[[noreturn]] void endAfterWindowLoss() { endAfterLoss("The game's window was closed from outside"); }

[[noreturn]] void endAfterWindowSystemError(const char *refusal)
{
    endAfterLoss(std::string("The ") + windowSystemName() + " refused a request (" + refusal + ")");
}
} // namespace

GameManager &GameManager::instance()
{
    static GameManager manager;
    return manager;
}

GameManager::GameManager() { setType("GameManager"); }

GameManager::~GameManager() = default;

int GameManager::start() { return start(Settings()); }

int GameManager::start(const Settings &settings)
{
    // Checked before anything else, so settings that cannot be used leave every manager and the
    // recording session untouched.
    const std::string problem = settings.problem();
    if (!problem.empty()) {
        std::fprintf(stderr, "Error! Unusable settings: %s.\n", problem.c_str());
        std::fflush(stderr);
        return -1;
    }
    if (RecordingSession::instance().begin(settings) != 0) {
        std::fprintf(stderr, "%s\n", RecordingSession::instance().getStatus().summary().c_str());
        std::fflush(stderr);
        return -1;
    }
    // Only a windowless replay is unpaced; other runs keep the frame time unless the replay is
    // switched to full speed.
    unpaced = RecordingSession::instance().isReplaying() && settings.headless;
    useSettings(settings);
    // Reset so that a start after stop() begins with no steps, no overruns and the loop not
    // finished.
    finished = false;
    stepCount = 0;
    lastFrameMs = lastWorkMs = overrunCount = 0;
    // Only the timer resolution decides the result: a game still runs, unseen,
    // without its log or window, and the world's start cannot fail.
    (void)LogManager::instance().start();
    onWindowSystemLost(endAfterWindowSystemLoss);
    onWindowLost(endAfterWindowLoss);
    onWindowSystemError(endAfterWindowSystemError);
    if (beginTimerResolution(TIMER_RESOLUTION_MS) != 0)
        return -1;
    (void)DisplayManager::instance().start();
    (void)InputManager::instance().start();
    (void)WorldManager::instance().start();
    return Manager::start();
}

bool GameManager::hasWindow() const { return DisplayManager::instance().hasWindow(); }

bool GameManager::hasFont() const { return DisplayManager::instance().hasFont(); }

void GameManager::useSettings(const Settings &settings)
{
    frameTime = settings.frameTimeMs;
    LogManager::instance().useSettings(settings);
    DisplayManager::instance().useSettings(settings);
    InputManager::instance().useSettings(settings);
    ResourceManager::instance().useSettings(settings);
    WorldManager::instance().useSettings(settings);
}

void GameManager::stop()
{
    // The session ends before the world stops; its result tells whether a replay ran and so
    // whether a summary line is due.
    const bool replayed = RecordingSession::instance().end();
    WorldManager::instance().stop();
    if (replayed) {
        // Last, after whatever the objects say as they go; and what the game
        // wrote before may lack its line end.
        std::printf("\n%s\n", RecordingSession::instance().getStatus().summary().c_str());
        std::fflush(stdout);
    }
    LogManager::instance().stop();
    finished = true;
    endTimerResolution(TIMER_RESOLUTION_MS);
    Manager::stop();
}

void GameManager::run()
{
    Clock clock;
    const RecordingSession &session = RecordingSession::instance();
    while (!isFinished()) {
        clock.restart();
        // A paused replay runs no frame: the step count stays, only the replay keys are read, and
        // the loop sleeps one frame time before asking again.
        if (session.holdsNextFrame()) {
            InputManager::instance().pollReplayKeys();
            sleepMilliseconds(frameTime);
            continue;
        }
        runFrame();
        // No sleep when unpaced or at full speed; otherwise the rest of the frame time after the
        // work is slept.
        if (!unpaced && !session.runsFast())
            sleepMilliseconds(sleepTimeAfter(lastWorkMs));
        lastFrameMs = clock.elapsed() / 1000;
    }
}

void GameManager::runFrame()
{
    Clock clock;
    ++stepCount;
    RecordingSession &session = RecordingSession::instance();
    session.beginFrame();
    // Remembered so that endFrame learns whether this very frame set finished, not an earlier one.
    const bool finishedBefore = finished;
    WorldManager::instance().broadcast(EventStep(stepCount));
    InputManager::instance().pollInput();
    WorldManager::instance().update();
    WorldManager::instance().draw();
    DisplayManager::instance().present();
    // A true result from the session ends the loop as well, as a replay does after its last frame
    // or at the first frame that differs.
    if (session.endFrame(finished && !finishedBefore))
        finished = true;
    lastWorkMs = clock.elapsed() / 1000;
    if (lastWorkMs > frameTime)
        ++overrunCount;
}

int GameManager::sleepTimeAfter(int elapsedMs) const
{
    // A reading across a change of month runs backwards; such a frame sleeps
    // at most one frame time rather than a meaningless length.
    const int sleep = frameTime - elapsedMs;
    if (sleep < 0)
        return 0;
    return sleep > frameTime ? frameTime : sleep;
}

void GameManager::setFinished(bool value) { finished = value; }

// Also true once an outside stop request has arrived, so the loop ends after the current frame
// without finished being set.
bool GameManager::isFinished() const { return finished || stopWasRequested(); }

int GameManager::getFrameTime() const { return frameTime; }

int GameManager::getStepCount() const { return stepCount; }

int GameManager::getLastFrameMs() const { return lastFrameMs; }

int GameManager::getLastWorkMs() const { return lastWorkMs; }

const ReplayStatus &GameManager::getReplayStatus() const { return RecordingSession::instance().getStatus(); }

GameManager::FrameChecksum GameManager::getFrameChecksum() const
{
    const FrameCheck &check = RecordingSession::instance().getLastCheck();
    return FrameChecksum{check.cellCount, check.cellHash, check.objectCount, check.objectHash};
}

int GameManager::getOverrunCount() const { return overrunCount; }

void GameManager::stopOnSignals() { watchStopRequests(); }

} // namespace kv
