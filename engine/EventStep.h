#ifndef KV_EVENT_STEP_H
#define KV_EVENT_STEP_H

#include "Event.h"

namespace kv {

inline const std::string STEP_EVENT = "kv-step";

/// Sent to every object once per frame, carrying the frame's number.
class EventStep : public Event {
public:
    explicit EventStep(int stepCount = 0);
    int getStepCount() const;

private:
    int stepCount;
};

} // namespace kv

#endif
