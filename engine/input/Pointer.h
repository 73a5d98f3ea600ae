#ifndef KV_POINTER_H
#define KV_POINTER_H

#include "Box.h"
#include "Vector.h"

namespace kv {

class ViewObject;

/// Where the pointer is on the picture, and the cells under it.
///
/// A cell is under the pointer when the pointer lies on its opaque background,
/// the rectangle drawChar paints behind the glyph (a tenth of a cell left of
/// and a fifth of a cell below the cell's place on the grid): the same rule
/// ViewObject::coversPixel follows, so the view-object cell under the pointer
/// lies in a view object's getCellBox() exactly when the object covers the
/// pointer. Cells are whole numbers; in the black bars of a letterboxed window
/// they lie beyond the picture's edges, or before its first column and row.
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

    /// True when the pointer is known and the view object covers it
    /// (ViewObject::coversPixel): whether a click now lands on the object.
    [[nodiscard]] bool isOver(const ViewObject &object) const;

    /// True when the pointer is known and its world cell lies in a rectangle
    /// of world cells: columns from cells.corner.x up to, not including,
    /// cells.corner.x + cells.width, and rows likewise. A label drawn at
    /// (x, y), n cells long, is the box (x, y) n × 1.
    [[nodiscard]] bool isInCells(const Box &cells) const;
};

} // namespace kv

#endif
