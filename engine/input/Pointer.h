#ifndef KV_POINTER_H
#define KV_POINTER_H

#include "Box.h"
#include "Vector.h"

namespace kv {

class ViewObject;

/// Where the pointer is on the picture, and the cells under it.
///
/// The cell under the pointer is the one whose place in the grid holds it:
/// at cell scale 1, the picture pixel (px, py) lies in grid cell
/// (⌊px ÷ cell width⌋, ⌊py ÷ cell height⌋), where a console cell
/// (DisplayManager::drawCell) paints, and as kv::EventMouse's positions have
/// always been turned into cells. Cells are whole numbers; in the black bars
/// of a letterboxed window they lie beyond the picture's edges, or before its
/// first column and row.
struct Pointer {
    /// False until a mouse event has told where the pointer is: no pointer
    /// has been seen in the window yet. Everything else is then 0 and false.
    bool known = false;
    /// The picture pixel under the pointer, as kv::EventMouse gives it.
    Vector pixel;
    /// The world cell under the pointer at cell scale 1: the position a
    /// drawChar there takes, the view's corner (its fraction dropped) included.
    Vector cell;
    /// The view-object cell under the pointer, at VIEW_CELL_SCALE and counted
    /// from the picture's top-left corner, as ViewObject::getCellBox counts.
    Vector viewCell;
    /// True when the pointer lies on the picture, not on the bars beside it.
    bool onPicture = false;

    /// The pointer at a picture pixel, its cells as the display's grid and
    /// the world's view are now.
    [[nodiscard]] static Pointer at(Vector pixel);

    /// True when the pointer is known and the view object, as it draws
    /// itself, covers it (ViewObject::coversPixel: the backgrounds of its
    /// character cells, which sit a little below and left of their places):
    /// whether a click now lands on the object.
    [[nodiscard]] bool isOver(const ViewObject &object) const;

    /// True when the pointer is known and its world cell lies in a rectangle
    /// of world cells: columns from cells.corner.x up to, not including,
    /// cells.corner.x + cells.width, and rows likewise. A label drawn at
    /// (x, y), n cells long, is the box (x, y) n × 1.
    [[nodiscard]] bool isInCells(const Box &cells) const;

    /// The same for a rectangle of view-object cells, as
    /// ViewObject::getCellBox gives one: for what is drawn at
    /// VIEW_CELL_SCALE with console cells in exactly those places.
    [[nodiscard]] bool isInViewCells(const Box &cells) const;
};

} // namespace kv

#endif
