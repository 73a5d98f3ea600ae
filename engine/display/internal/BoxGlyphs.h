#ifndef KV_BOX_GLYPHS_H
#define KV_BOX_GLYPHS_H

#include "CoverageMap.h"

namespace kv {

/// The rectangles a box-drawing, block or shade glyph is made of, in picture
/// pixels. A font draws these glyphs at its own size, so that lines stop short
/// of the cell or overhang it; drawn from rectangles they fill the cell exactly
/// and join the lines and blocks of the cells around it.
struct BoxPieces {
    /// The most rectangles one glyph takes: a double line on four sides.
    static constexpr int MOST = 8;
    int count = 0;
    PixelRect rects[MOST];
    /// How much of the foreground colour covers the rectangles: 1, or a shade's share.
    float opacity = 1.0f;
};

/// True when the code point is a line of U+2500–257F (its diagonals apart) or a
/// block or shade of U+2580–259F, with its rectangles for a cell filling box.
[[nodiscard]] bool boxPiecesOf(char32_t code, const PixelRect &box, BoxPieces &pieces);

} // namespace kv

#endif
