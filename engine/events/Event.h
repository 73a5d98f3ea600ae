#ifndef KV_EVENT_H
#define KV_EVENT_H

#include <string>

namespace kv {

/// Type string of a plain event. The event types mix "-" and "::" on purpose:
/// receivers compare the exact strings.
inline const std::string UNDEFINED_EVENT = "kv-undefined";

/// Base of every event. An object receives events through Object::handleEvent,
/// recognises them by getType() and then downcasts to the class the type names.
class Event {
public:
    /// An event of type UNDEFINED_EVENT.
    Event();
    virtual ~Event();

    /// The type string, e.g. STEP_EVENT.
    std::string getType() const;
    /// Names the event's type; receivers compare the exact string.
    void setType(const std::string &type);

private:
    std::string type;
};

} // namespace kv

#endif
