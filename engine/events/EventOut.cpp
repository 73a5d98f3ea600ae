#include "EventOut.h"

namespace kv {

EventOut::EventOut() { setType(OUT_EVENT); }

} // namespace kv
