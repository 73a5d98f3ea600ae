#include "ViewObject.h"

#include "DisplayManager.h"
#include "EventView.h"
#include "WorldManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kv {

namespace {

/// (3 × trunc(view width)) / 6 in whole numbers. The product is taken in a
/// wider type and the width kept within int, so no view size overflows.
long long topCentreColumn(float viewWidth)
{
    const double width = std::trunc(static_cast<double>(viewWidth));
    const double clamped = std::clamp(width, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    const long long whole = std::isnan(width) ? 0 : static_cast<long long>(clamped);
    return 3 * whole / 6;
}

/// Adds in two's complement, as the value is a plain counter: a sum beyond
/// the int range wraps round instead of being undefined.
int wrappingAdd(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }

} // namespace

ViewObject::ViewObject()
{
    setType("ViewObject");
    setSolidness(Solidness::Intangible);
    setAltitude(4);
    setPosition(Vector(static_cast<float>(topCentreColumn(WorldManager::instance().getView().width)), 1.0f));
}

std::string ViewObject::getText() const
{
    if (!drawValue)
        return label;
    if (border)
        return " " + label + " " + std::to_string(value) + " ";
    return label + " " + std::to_string(value);
}

int ViewObject::draw()
{
    DisplayManager &display = DisplayManager::instance();
    display.setCellScale(VIEW_CELL_SCALE);
    const std::string text = getText();
    const Box view = WorldManager::instance().getView();
    const Vector where(getPosition().x + view.corner.x, getPosition().y + view.corner.y);
    display.drawText(where, text, color);
    if (border) {
        const float left = where.x - static_cast<float>(text.size() / 2) - 1;
        drawBorder(left, left + static_cast<float>(text.size()) + 1, where.y - 1, where.y + 1, text.size());
    }
    display.setCellScale(1.0f);
    return 0;
}

void ViewObject::drawBorder(float left, float right, float top, float bottom, std::size_t textLength) const
{
    DisplayManager &display = DisplayManager::instance();
    // Counted steps rather than a growing float: far out, where a float no
    // longer changes by adding 1, the loops would never end. The counts are
    // the most columns and rows the frame can reach; nearer in, the bounds
    // end the loops first.
    const std::size_t mostColumns = textLength + 3;
    const float firstColumn = std::trunc(left);
    for (std::size_t i = 0; i < mostColumns && firstColumn + static_cast<float>(i) <= right; ++i) {
        const float c = firstColumn + static_cast<float>(i);
        display.drawChar(Vector(c, top), '-', color);
        display.drawChar(Vector(c, bottom), '-', color);
    }
    constexpr int MOST_ROWS = 4;
    const float firstRow = std::trunc(top);
    for (int i = 0; i < MOST_ROWS && firstRow + static_cast<float>(i) <= bottom; ++i) {
        const float r = firstRow + static_cast<float>(i);
        display.drawChar(Vector(left, r), '|', color);
        display.drawChar(Vector(right, r), '|', color);
    }
    display.drawChar(Vector(left, top), '+', color);
    display.drawChar(Vector(right, top), '+', color);
    display.drawChar(Vector(left, bottom), '+', color);
    display.drawChar(Vector(right, bottom), '+', color);
}

bool ViewObject::isOnScreen() const { return true; }

int ViewObject::handleEvent(const Event *event)
{
    if (event->getType() != VIEW_EVENT)
        return -1;
    // Any event may be given the view type string; only a real view event carries a value.
    const auto *view = dynamic_cast<const EventView *>(event);
    if (!view || view->getLabel() != label)
        return -1;
    value = view->isDelta() ? wrappingAdd(value, view->getValue()) : view->getValue();
    return 0;
}

void ViewObject::setLabel(const std::string &newLabel) { label = newLabel; }
std::string ViewObject::getLabel() const { return label; }
void ViewObject::setValue(int newValue) { value = newValue; }
int ViewObject::getValue() const { return value; }
void ViewObject::setDrawValue(bool flag) { drawValue = flag; }
bool ViewObject::getDrawValue() const { return drawValue; }
void ViewObject::setBorder(bool flag) { border = flag; }
bool ViewObject::getBorder() const { return border; }
void ViewObject::setColor(Color newColor) { color = newColor; }
Color ViewObject::getColor() const { return color; }

} // namespace kv
