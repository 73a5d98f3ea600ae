#ifndef KV_GAME_MANAGER_H
#define KV_GAME_MANAGER_H

#include "Manager.h"
#include "ReplayStatus.h"
#include "Settings.h"

#include <cstdint>

namespace kv {

/// Owns the program's life: starts the other managers, runs the fixed-rate
/// game loop until the finished flag is set, and stops them again.
class GameManager : public Manager {
public:
    /// The one game manager, made on first use.
    static GameManager &instance();
    ~GameManager() override;

    /// Starts with the default settings: start(Settings()).
    [[nodiscard]] int start() override;

    /// Hands the settings to every manager, then starts the log, the timer
    /// resolution, the display, input and world: 0, or -1 when the settings
    /// cannot be used (nothing is started then) or the timer resolution is
    /// refused. The result does not tell whether the window and the font are
    /// up. A start after stop() begins afresh: not finished, no steps counted.
    [[nodiscard]] int start(const Settings &settings);

    /// True when the window is open. The start's result does not tell: a game
    /// that cannot be seen should check this after start() and end.
    [[nodiscard]] bool hasWindow() const;
    /// True when the font is loaded; without it cells show no characters.
    [[nodiscard]] bool hasFont() const;

    /// Stops the world and the log, sets finished and releases the timer resolution.
    void stop() override;

    /// Runs frames, each padded to the frame time, until finished is set.
    void run();

    /// One frame without the sleep: step, input, update, draw, present. Its
    /// work time is measured and counted as an overrun when too long.
    void runFrame();

    /// Milliseconds to sleep after a frame whose work took elapsedMs.
    [[nodiscard]] int sleepTimeAfter(int elapsedMs) const;

    /// Set: the loop ends after the current frame.
    void setFinished(bool finished);
    /// True once the loop is to end.
    bool isFinished() const;
    /// Milliseconds a frame lasts at least: 33 by default (Settings::frameTimeMs).
    int getFrameTime() const;
    /// Frames run since the start.
    int getStepCount() const;
    /// Milliseconds the last frame of run() really lasted, its sleep included; 0 before one ends.
    [[nodiscard]] int getLastFrameMs() const;
    /// Milliseconds the last frame's work took (step, input, update, draw, present), before its sleep.
    [[nodiscard]] int getLastWorkMs() const;
    /// Frames since the start whose work took longer than the frame time, so
    /// that the game ran slower than asked.
    [[nodiscard]] int getOverrunCount() const;

    /// How the replay the settings asked for (Settings::replayFile) goes or
    /// went. A replay ends the loop after its last frame, or after the first
    /// frame that came out otherwise than recorded; stop() then writes the
    /// summary line (ReplayStatus::summary()) on the standard output stream. A recording that does not
    /// fit makes start() fail, with the summary on the standard error stream.
    [[nodiscard]] const ReplayStatus &getReplayStatus() const;

    /// A check of what the last frame computed, while recording or replaying:
    /// the cells it drew, in order, and the world's objects (type, position,
    /// velocity), each as a count and a hash. Zero otherwise.
    struct FrameChecksum {
        std::uint32_t cellCount = 0;   ///< cells queued for drawing
        std::uint32_t cellHash = 0;    ///< their places, glyphs and colours, in order
        std::uint32_t objectCount = 0; ///< objects in the world
        std::uint32_t objectHash = 0;  ///< their types, positions and velocities
    };
    /// The last frame's check (see FrameChecksum).
    [[nodiscard]] FrameChecksum getFrameChecksum() const;

    /// Makes the stop requests a user sends from outside the window (Ctrl+C,
    /// a closed terminal, a polite kill) end the loop after the current frame,
    /// also one held back until this call; and output to a pipe that nobody
    /// reads any more fails instead of ending the process. Call it first thing.
    static void stopOnSignals();

private:
    GameManager();

    /// Hands every manager what it takes of the settings.
    void useSettings(const Settings &settings);

    bool finished = false;
    int frameTime = Settings().frameTimeMs;
    int stepCount = 0;
    int lastFrameMs = 0;
    int lastWorkMs = 0;
    int overrunCount = 0;
    /// A replay without a window runs its frames back to back.
    bool unpaced = false;
};

} // namespace kv

#endif
