/*
 * Carries a label, a value and whether the value is added or replaces; all three are fixed at
 * construction.
 */
#include "EventView.h"

namespace kv {

EventView::EventView(const std::string &newLabel, int newValue, bool newDelta)
    : label(newLabel), value(newValue), delta(newDelta)
{
    setType(VIEW_EVENT);
}

std::string EventView::getLabel() const { return label; }
int EventView::getValue() const { return value; }
bool EventView::isDelta() const { return delta; }

} // namespace kv
