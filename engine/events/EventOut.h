#ifndef KV_EVENT_OUT_H
#define KV_EVENT_OUT_H

#include "Event.h"

namespace kv {

/// Type string of EventOut.
inline const std::string OUT_EVENT = "kv::out";

/// Sent to an object whose move takes it out of the world boundary.
/// The game also sends it to every object as a signal.
class EventOut : public Event {
public:
    /// An event of type OUT_EVENT.
    EventOut();
};

} // namespace kv

#endif
