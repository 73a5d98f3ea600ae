#ifndef KV_EVENT_VIEW_H
#define KV_EVENT_VIEW_H

#include "Event.h"

namespace kv {

/// Type string of EventView.
inline const std::string VIEW_EVENT = "kv::view";

/// Changes the value of every view object with the same label:
/// adds to it when delta is true, replaces it otherwise.
class EventView : public Event {
public:
    /// A change for the view objects labelled label: add value, or set it when delta is false.
    EventView(const std::string &label, int value, bool delta = true);

    /// Label of the view objects it changes.
    std::string getLabel() const;
    /// The amount added, or the new value.
    int getValue() const;
    /// True when the value is added, false when it replaces.
    bool isDelta() const;

private:
    std::string label;
    int value;
    bool delta;
};

} // namespace kv

#endif
