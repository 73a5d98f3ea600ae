#ifndef KV_EVENT_STEP_H
#define KV_EVENT_STEP_H

#include "Event.h"

namespace kv {

/// Type string of EventStep.
inline const std::string STEP_EVENT = "kv-step";

/// Sent to every object once per frame, carrying the frame's number.
class EventStep : public Event {
public:
    /// A step event for the frame numbered stepCount.
    explicit EventStep(int stepCount = 0);
    /// The number of the frame, counted from 1 by the game manager.
    int getStepCount() const;

private:
    int stepCount;
};

} // namespace kv

#endif
