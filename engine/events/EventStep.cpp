/*
 * Carries the frame number given at construction, which never changes afterwards.
 */
#include "EventStep.h"

namespace kv {

EventStep::EventStep(int count) : stepCount(count) { setType(STEP_EVENT); }

int EventStep::getStepCount() const { return stepCount; }

} // namespace kv
