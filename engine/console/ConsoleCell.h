#ifndef KV_CONSOLE_CELL_H
#define KV_CONSOLE_CELL_H

#include "Rgb.h"

namespace kv {

/// The glyph of the cell right of a wide glyph (one that takes two cells, as
/// CJK and fullwidth forms do): the wide glyph covers it, and it shows only
/// its background.
constexpr char32_t WIDE_GLYPH_CONTINUATION = U'\0';

/// One cell of a console: a Unicode glyph in a foreground colour over a
/// background colour. A background of opacity 0 (Rgb::none()) leaves what is
/// under the cell showing.
struct ConsoleCell {
    char32_t glyph = U' ';               ///< a Unicode code point
    Rgb foreground = Rgb(255, 255, 255); ///< the glyph's colour
    Rgb background = Rgb(0, 0, 0);       ///< what the cell is filled with

    /// True when the two cells are the same in every field.
    friend constexpr bool operator==(const ConsoleCell &x, const ConsoleCell &y)
    {
        return x.glyph == y.glyph && x.foreground == y.foreground && x.background == y.background;
    }
    /// True when the two cells differ in any field.
    friend constexpr bool operator!=(const ConsoleCell &x, const ConsoleCell &y) { return !(x == y); }
};

} // namespace kv

#endif
