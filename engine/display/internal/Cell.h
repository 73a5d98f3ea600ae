#ifndef KV_CELL_H
#define KV_CELL_H

#include "CoverageMap.h"

#include <cstdint>

namespace kv {

/// A queued cell: everything its pixels depend on, and nothing else, so that
/// two frames paint the same picture when their cells are equal bytes.
///
/// A character cell (drawChar) has its byte and colour index in look and both
/// colours 0, so that it is the same bytes, and paints the same pixels, as it
/// always has. A console cell (drawCell) has CONSOLE_CELL set in look, its code
/// point in the rest, and its colours as Rgb::packed() gives them.
struct Cell {
    float x, y; ///< grid position, view corner taken off
    float scale;
    std::uint32_t look;           ///< the character's byte and the colour's index, or a console cell's code point
    std::uint32_t foreground = 0; ///< a console cell's glyph colour, 0xRRGGBBAA
    std::uint32_t background = 0; ///< a console cell's background, 0xRRGGBBAA; opacity 0 for none
};

/// The bit of Cell::look that marks a console cell: above every code point.
inline constexpr std::uint32_t CONSOLE_CELL = 0x80000000u;
/// The code point of a console cell's look.
inline constexpr std::uint32_t CODE_POINT_MASK = 0x001fffffu;

/// True when the cell came from drawCell, with colours of its own.
inline bool isConsoleCell(const Cell &cell) { return (cell.look & CONSOLE_CELL) != 0; }

/// The picture pixels the opaque background of the cell at grid position
/// (x, y) covers, for cells of cellWidth × cellHeight pixels: it sits a tenth
/// of a cell left and a fifth of a cell down from where the glyph is placed.
inline PixelRect cellBackgroundOf(float x, float y, float cellWidth, float cellHeight)
{
    const float left = cellWidth * x - cellWidth / 10;
    const float top = cellHeight * y + cellHeight / 5;
    return PixelRect{left, top, left + cellWidth, top + cellHeight};
}

/// The picture pixels a console cell at grid position (x, y) fills: exactly
/// its place in the grid, each edge computed the one way its neighbour's is,
/// so that neighbouring cells meet without a gap or an overlap.
inline PixelRect consoleCellBoxOf(float x, float y, float cellWidth, float cellHeight)
{
    return PixelRect{cellWidth * x, cellHeight * y, cellWidth * (x + 1.0f), cellHeight * (y + 1.0f)};
}

} // namespace kv

#endif
