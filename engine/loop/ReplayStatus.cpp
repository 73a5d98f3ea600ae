/*
 * Turns a replay's status into its one-line summary and sorts the states into good and bad;
 * Stopped counts as bad, along with Differs and Refused.
 */
#include "ReplayStatus.h"

namespace kv {

std::string ReplayStatus::summary() const
{
    switch (state) {
    case State::Off: return "replay: none";
    case State::Running:
        return "replay: " + std::to_string(matchedFrames) + " of " + std::to_string(recordedFrames)
               + " frames matched so far";
    case State::Matched: return "replay: " + std::to_string(matchedFrames) + " frames, all matched";
    case State::Differs: return "replay: frame " + std::to_string(differingFrame) + " differs: " + reason;
    case State::Refused: return "replay: refused: " + reason;
    case State::Stopped:
        return "replay: stopped after frame " + std::to_string(matchedFrames) + " of " + std::to_string(recordedFrames);
    }
    // Reached only for a state value outside the enumeration.
    return "replay: ?";
}

bool ReplayStatus::isGood() const { return state == State::Off || state == State::Running || state == State::Matched; }

} // namespace kv
