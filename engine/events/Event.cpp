#include "Event.h"

namespace kv {

// An event has type UNDEFINED_EVENT until a subclass calls setType.
Event::Event() : type(UNDEFINED_EVENT) {}
Event::~Event() = default;

std::string Event::getType() const { return type; }
void Event::setType(const std::string &newType) { type = newType; }

} // namespace kv
