#ifndef KV_STYLED_TEXT_H
#define KV_STYLED_TEXT_H

#include "Rgb.h"
#include <string_view>
#include <vector>

namespace kv {

/// One glyph of a text with the colours its markup gave it.
struct StyledGlyph {
    char32_t glyph = U' ';
    Rgb foreground;
    Rgb background;
    int width = 1; ///< cells: 1, 2 for a wide glyph, 0 for a line end
};

/// The glyphs a UTF-8 text shows, its colour markup read and taken out: bytes
/// that make no code point are U+FFFD, line ends stay (width 0), and what takes
/// no cell (other control characters, combining marks) is dropped.
[[nodiscard]] std::vector<StyledGlyph> readStyledText(std::string_view text, Rgb foreground, Rgb background);

} // namespace kv

#endif
