#ifndef KV_EVENT_VIEW_H
#define KV_EVENT_VIEW_H

#include "Event.h"

namespace kv {

inline const std::string VIEW_EVENT = "kv::view";

/// Changes the value of every view object with the same label:
/// adds to it when delta is true, replaces it otherwise.
class EventView : public Event {
public:
    EventView(const std::string &label, int value, bool delta = true);

    std::string getLabel() const;
    int getValue() const;
    bool isDelta() const;

private:
    std::string label;
    int value;
    bool delta;
};

} // namespace kv

#endif
