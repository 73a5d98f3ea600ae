#include "ViewObject.h"

#include "Cell.h"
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

/// The text's place and the border's rows and columns, in world cells at the
/// view-object scale: x and y are where the text is centred.
struct ViewObject::Layout {
    float x, y;
    float first;                    ///< the text's first column
    float left, right, top, bottom; ///< the border's columns and rows
};

ViewObject::Layout ViewObject::layoutOf(std::size_t textLength) const
{
    const Box view = WorldManager::instance().getView();
    Layout layout{};
    layout.x = getPosition().x + view.corner.x;
    layout.y = getPosition().y + view.corner.y;
    layout.first = layout.x - static_cast<float>(textLength / 2);
    layout.left = layout.first - 1;
    layout.right = layout.left + static_cast<float>(textLength) + 1;
    layout.top = layout.y - 1;
    layout.bottom = layout.y + 1;
    return layout;
}

int ViewObject::draw()
{
    DisplayManager &display = DisplayManager::instance();
    display.setCellScale(VIEW_CELL_SCALE);
    const std::string text = getText();
    const Layout layout = layoutOf(text.size());
    display.drawText(Vector(layout.x, layout.y), text, color);
    if (border)
        drawBorder(layout, text.size());
    display.setCellScale(1.0f);
    return 0;
}

void ViewObject::drawBorder(const Layout &layout, std::size_t textLength) const
{
    DisplayManager &display = DisplayManager::instance();
    const float left = layout.left, right = layout.right, top = layout.top, bottom = layout.bottom;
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

Box ViewObject::getCellBox() const
{
    const std::size_t length = getText().size();
    const Layout layout = layoutOf(length);
    // The display draws relative to the view corner with its fraction dropped.
    const Box view = WorldManager::instance().getView();
    const Vector shift(std::trunc(view.corner.x), std::trunc(view.corner.y));
    if (!border)
        return Box(Vector(layout.first - shift.x, layout.y - shift.y), static_cast<float>(length), 1.0f);
    // The rows of dashes start at the whole column at or before the left edge,
    // the columns of bars at the whole row at or before the top one.
    const float left = std::min(std::trunc(layout.left), layout.left);
    const float top = std::min(std::trunc(layout.top), layout.top);
    return Box(Vector(left - shift.x, top - shift.y), layout.right + 1 - left, layout.bottom + 1 - top);
}

bool ViewObject::coversPixel(Vector point) const
{
    const Box box = getCellBox();
    if (box.width <= 0 || box.height <= 0)
        return false;
    const Vector cell = DisplayManager::instance().getCellSize(VIEW_CELL_SCALE);
    const float cellWidth = cell.x;
    const float cellHeight = cell.y;
    const PixelRect first = cellBackgroundOf(box.corner.x, box.corner.y, cellWidth, cellHeight);
    const PixelRect last =
        cellBackgroundOf(box.corner.x + box.width - 1, box.corner.y + box.height - 1, cellWidth, cellHeight);
    return point.x >= first.left && point.x < last.right && point.y >= first.top && point.y < last.bottom;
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
