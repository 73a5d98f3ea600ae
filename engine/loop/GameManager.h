#ifndef KV_GAME_MANAGER_H
#define KV_GAME_MANAGER_H

#include "Manager.h"

namespace kv {

/// Owns the program's life: starts the other managers, runs the fixed-rate
/// game loop until the finished flag is set, and stops them again.
class GameManager : public Manager {
public:
    /// The one game manager, made on first use.
    static GameManager &instance();
    ~GameManager() override;

    /// Starts the log, the timer resolution, the display, input and world:
    /// 0, or -1 when the timer resolution is refused.
    [[nodiscard]] int start() override;

    /// Stops the world and the log, sets finished and releases the timer resolution.
    void stop() override;

    /// Runs frames, each padded to the frame time, until finished is set.
    void run();

    /// One frame without the sleep: step, input, update, draw, present.
    void runFrame();

    /// Milliseconds to sleep after a frame whose work took elapsedMs.
    [[nodiscard]] int sleepTimeAfter(int elapsedMs) const;

    /// Set: the loop ends after the current frame.
    void setFinished(bool finished);
    /// True once the loop is to end.
    bool isFinished() const;
    /// Milliseconds a frame lasts: 33.
    int getFrameTime() const;
    /// Frames run so far.
    int getStepCount() const;

    /// Makes the stop requests a user sends from outside the window (Ctrl+C,
    /// a closed terminal, a polite kill) end the loop after the current frame,
    /// also one held back until this call; and output to a pipe that nobody
    /// reads any more fails instead of ending the process. Call it first thing.
    static void stopOnSignals();

private:
    GameManager();

    bool finished = false;
    int frameTime = 33;
    int stepCount = 0;
};

} // namespace kv

#endif
