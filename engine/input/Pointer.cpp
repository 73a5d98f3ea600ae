#include "Pointer.h"

#include "Cell.h"
#include "DisplayManager.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <cmath>

namespace kv {

namespace {

/// The cell under a picture pixel, counted from the picture's top-left
/// corner, for cells drawn at a cell scale: a first guess by division, then
/// settled against the edges of the backgrounds themselves, so that a pixel
/// on an edge falls on the side the hit test puts it.
Vector cellUnder(Vector pixel, float scale)
{
    const DisplayManager &display = DisplayManager::instance();
    const float width = scale * display.getGridPixelWidth() / static_cast<float>(display.getColumns());
    const float height = scale * display.getGridPixelHeight() / static_cast<float>(display.getRows());
    if (!(width > 0.0f) || !(height > 0.0f) || !std::isfinite(pixel.x) || !std::isfinite(pixel.y))
        return Vector();
    const PixelRect first = cellBackgroundOf(0.0f, 0.0f, width, height);
    Vector cell(std::floor((pixel.x - first.left) / width), std::floor((pixel.y - first.top) / height));
    const PixelRect guess = cellBackgroundOf(cell.x, cell.y, width, height);
    cell.x += pixel.x < guess.left ? -1.0f : pixel.x >= guess.right ? 1.0f : 0.0f;
    cell.y += pixel.y < guess.top ? -1.0f : pixel.y >= guess.bottom ? 1.0f : 0.0f;
    return cell;
}

bool liesOnPicture(Vector pixel)
{
    const DisplayManager &display = DisplayManager::instance();
    return pixel.x >= 0 && pixel.y >= 0 && pixel.x < static_cast<float>(display.getPictureWidth())
           && pixel.y < static_cast<float>(display.getPictureHeight());
}

} // namespace

Pointer Pointer::at(Vector pixel)
{
    const Vector corner = WorldManager::instance().getView().corner;
    Pointer pointer;
    pointer.known = true;
    pointer.pixel = pixel;
    const Vector grid = cellUnder(pixel, 1.0f);
    pointer.cell = Vector(grid.x + std::trunc(corner.x), grid.y + std::trunc(corner.y));
    pointer.viewCell = cellUnder(pixel, VIEW_CELL_SCALE);
    pointer.onPicture = liesOnPicture(pixel);
    return pointer;
}

bool Pointer::isOver(const ViewObject &object) const { return known && object.coversPixel(pixel); }

bool Pointer::isInCells(const Box &cells) const
{
    return known && cell.x >= cells.corner.x && cell.x < cells.corner.x + cells.width && cell.y >= cells.corner.y
           && cell.y < cells.corner.y + cells.height;
}

} // namespace kv
