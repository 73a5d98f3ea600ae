#ifndef KV_TEXT_LAYOUT_H
#define KV_TEXT_LAYOUT_H

#include "StyledText.h"
#include <cstddef>
#include <vector>

namespace kv {

/// A line of laid-out text: glyphs [begin, end) of the styled text.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    int width = 0; ///< the cells its glyphs take, at most the wrap width when there is one
};

/// Cuts styled text into lines: at each line end, and, when width is above 0,
/// wherever the next glyph would pass that many cells.
///
/// A line breaks before a run of spaces (the run is dropped there) or after a
/// hyphen inside a word; a hyphen that would pass the width starts the next
/// line. A word with no room even on a line of its own is cut at the width.
/// A line holds at least one glyph, so a run of spaces that opens a line and
/// cannot hold the next word keeps its first space. Spaces ending the text or
/// a line that ends at a line end stay (cut at the width when drawn).
[[nodiscard]] std::vector<TextLine> layOutLines(const std::vector<StyledGlyph> &glyphs, int width);

/// The rows the lines take: up to the last one holding any glyph.
[[nodiscard]] int rowsOf(const std::vector<TextLine> &lines);

} // namespace kv

#endif
