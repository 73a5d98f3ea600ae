/*
 * Draws a heads-up item, its label and optionally its value, at an offset from the world view's
 * corner, with an optional frame around it. draw enlarges display cells to 1.4 only while it draws
 * and sets the scale back to 1 afterwards, so other objects draw at normal size. handleEvent
 * reacts only to view events carrying the same label, adding to or replacing the value that
 * getText then shows.
 */
#include "ViewObject.h"

#include "DisplayManager.h"
#include "EventView.h"
#include "WorldManager.h"

#include <cmath>

namespace kv {

namespace {
constexpr float VIEW_CELL_SCALE = 1.4f;
}

ViewObject::ViewObject()
{
    setType("ViewObject");
    setSolidness(Solidness::Intangible);
    setAltitude(4);
    // The view width is truncated to an int so that 3 * viewWidth / 6 is integer division: 81
    // columns give 243 / 6 = 40.
    const int viewWidth = static_cast<int>(std::trunc(WorldManager::instance().getView().width));
    setPosition(Vector(static_cast<float>(3 * viewWidth / 6), 1.0f));
}

std::string ViewObject::getText() const
{
    if (!drawValue)
        return label;
    // A border gets a space of padding on each side: label HP with value 12 gives " HP 12 ", 7
    // characters.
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
        // For 7 characters at x 40 the frame runs from 40 − 3 − 1 = 36 to 36 + 7 + 1 = 44, on the
        // rows just above and below the text.
        const float left = where.x - static_cast<float>(text.size() / 2) - 1;
        drawBorder(left, left + static_cast<float>(text.size()) + 1, where.y - 1, where.y + 1);
    }
    display.setCellScale(1.0f);
    return 0;
}

void ViewObject::drawBorder(float left, float right, float top, float bottom) const
{
    DisplayManager &display = DisplayManager::instance();
    // Corners are drawn last so the '+' replace the '-' and '|' that these edge loops put there.
    for (float c = std::trunc(left); c <= right; c += 1) {
        display.drawChar(Vector(c, top), '-', color);
        display.drawChar(Vector(c, bottom), '-', color);
    }
    for (float r = std::trunc(top); r <= bottom; r += 1) {
        display.drawChar(Vector(left, r), '|', color);
        display.drawChar(Vector(right, r), '|', color);
    }
    display.drawChar(Vector(left, top), '+', color);
    display.drawChar(Vector(right, top), '+', color);
    display.drawChar(Vector(left, bottom), '+', color);
    display.drawChar(Vector(right, bottom), '+', color);
}

int ViewObject::handleEvent(const Event *event)
{
    if (event->getType() != VIEW_EVENT)
        return -1;
    const auto *view = static_cast<const EventView *>(event);
    if (view->getLabel() != label)
        return -1;
    // A delta event adds to the value (12 with −3 gives 9); any other view event sets it outright.
    value = view->isDelta() ? value + view->getValue() : view->getValue();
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
