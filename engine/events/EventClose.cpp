#include "EventClose.h"

namespace kv {

EventClose::EventClose() { setType(CLOSE_EVENT); }

} // namespace kv
