#ifndef KV_REPLAY_STATUS_H
#define KV_REPLAY_STATUS_H

#include <string>

namespace kv {

/// How a replay (Settings::replayFile) is going or went. Each frame of a
/// replay is checked against the recording: the cells it drew, the world's
/// objects and the random generator must come out as they did when recorded.
struct ReplayStatus {
    /// Where a replay stands.
    enum class State {
        Off,     ///< no replay asked for
        Running, ///< frames still to come
        Matched, ///< every recorded frame ran and came out the same
        Differs, ///< a frame came out otherwise; the replay stopped there
        Refused, ///< the recording does not fit this game (see reason)
        Stopped, ///< the game was ended from outside before the recording's end
    };
    /// Where this replay stands.
    State state = State::Off;
    /// Frames replayed and found the same.
    int matchedFrames = 0;
    /// Frames the recording holds.
    int recordedFrames = 0;
    /// The frame that differs (counted from 1), when state is Differs.
    int differingFrame = 0;
    /// What differs, or why the recording was refused.
    std::string reason;

    /// One line: "replay: 5400 frames, all matched", "replay: frame 1234
    /// differs: …", "replay: refused: …" or "replay: stopped after frame 12 of 5400".
    [[nodiscard]] std::string summary() const;
    /// True for Off, Running and Matched: nothing went wrong.
    [[nodiscard]] bool isGood() const;
};

} // namespace kv

#endif
