#ifndef KV_EVENT_CLOSE_H
#define KV_EVENT_CLOSE_H

#include "Event.h"

namespace kv {

/// Type string of EventClose.
inline const std::string CLOSE_EVENT = "kv::close";

/// Sent to every object when the player asks to close the window (its close
/// button, or the window manager's close). The engine itself does nothing
/// about it: a game that wants the window's close button to end it sets the
/// game manager's finished flag on this event.
class EventClose : public Event {
public:
    /// An event of type CLOSE_EVENT.
    EventClose();
};

} // namespace kv

#endif
