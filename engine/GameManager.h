#ifndef KV_GAME_MANAGER_H
#define KV_GAME_MANAGER_H

#include "Manager.h"

namespace kv {

/// Owns the program's life: starts the other managers, runs the fixed-rate
/// game loop until the finished flag is set, and stops them again.
class GameManager : public Manager {
public:
    static GameManager &instance();
    ~GameManager() override;

    /// Starts the log, the timer resolution, the display, input and world:
    /// 0, or -1 when the timer resolution is refused.
    int start() override;

    /// Stops the world and the log, sets finished and releases the timer resolution.
    void stop() override;

    /// Runs frames, each padded to the frame time, until finished is set.
    void run();

    /// One frame without the sleep: step, input, update, draw, present.
    void runFrame();

    /// Milliseconds to sleep after a frame whose work took elapsedMs.
    int sleepTimeAfter(int elapsedMs) const;

    void setFinished(bool finished);
    bool isFinished() const;
    int getFrameTime() const;
    int getStepCount() const;

    /// Makes SIGINT and SIGTERM end the loop after the current frame.
    static void stopOnSignals();

private:
    GameManager();

    bool finished = false;
    int frameTime = 33;
    int stepCount = 0;
};

} // namespace kv

#endif
