#include "Pointer.h"

#include "DisplayManager.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <cmath>

namespace kv {

namespace {

/// The whole cell under a picture pixel along one axis, for cells `size`
/// pixels long from 0: a first guess by division, settled against the edges
/// the way they are computed for drawing, so that a pixel on an edge falls
/// in the cell that begins there.
float cellOn(float pixel, float size)
{
    if (!(size > 0.0f) || !std::isfinite(pixel))
        return 0.0f;
    const float cell = std::floor(pixel / size);
    if (pixel < size * cell)
        return cell - 1.0f;
    if (pixel >= size * (cell + 1.0f))
        return cell + 1.0f;
    return cell;
}

/// The cell under a picture pixel, counted from the picture's top-left
/// corner, for cells drawn at a cell scale, whatever the grid is made of
/// (a font's cells or a tileset's tiles).
Vector cellUnder(Vector pixel, float scale)
{
    const Vector cell = DisplayManager::instance().getCellSize(scale);
    return Vector(cellOn(pixel.x, cell.x), cellOn(pixel.y, cell.y));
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

namespace {

bool boxHolds(const Box &box, Vector cell)
{
    return cell.x >= box.corner.x && cell.x < box.corner.x + box.width && cell.y >= box.corner.y
           && cell.y < box.corner.y + box.height;
}

} // namespace

bool Pointer::isInCells(const Box &cells) const { return known && boxHolds(cells, cell); }

bool Pointer::isInViewCells(const Box &cells) const { return known && boxHolds(cells, viewCell); }

} // namespace kv
