#ifndef KV_CELL_H
#define KV_CELL_H

#include "CoverageMap.h"

#include <cstdint>

namespace kv {

/// A queued cell: everything its pixels depend on, and nothing else, so that
/// two frames paint the same picture when their cells are equal bytes.
struct Cell {
    float x, y; ///< grid position, view corner taken off
    float scale;
    std::uint32_t look; ///< the character's byte and the colour's index
};

/// The picture pixels the opaque background of the cell at grid position
/// (x, y) covers, for cells of cellWidth × cellHeight pixels: it sits a tenth
/// of a cell left and a fifth of a cell down from where the glyph is placed.
inline PixelRect cellBackgroundOf(float x, float y, float cellWidth, float cellHeight)
{
    const float left = cellWidth * x - cellWidth / 10;
    const float top = cellHeight * y + cellHeight / 5;
    return PixelRect{left, top, left + cellWidth, top + cellHeight};
}

} // namespace kv

#endif
