/*
 * Cuts styled glyphs into lines: layOutLines asks findLineEnd where the line from start ends and
 * where the next begins, measures the kept glyphs with widthOf and clamps that to the wrap width.
 * findLineEnd remembers the latest break point, the first space of a run or just after a hyphen,
 * and when a glyph would pass the width it ends the line there and skips the spaces that follow.
 */
#include "TextLayout.h"

#include <algorithm>
#include <limits>

namespace kv {
namespace {

/// Where the line that starts at `start` ends, and where the next one starts.
struct LineEnd {
    std::size_t end = 0;
    std::size_t next = 0;
};

LineEnd findLineEnd(const std::vector<StyledGlyph> &glyphs, std::size_t start, int width)
{
    std::size_t breakAt = std::numeric_limits<std::size_t>::max();
    long used = 0;
    for (std::size_t i = start; i < glyphs.size(); ++i) {
        const char32_t glyph = glyphs[i].glyph;
        if (glyph == U'\n')
            return LineEnd{i, i + 1};
        if (glyph == U' ') {
            if (i == start || glyphs[i - 1].glyph != U' ')
                breakAt = i;
            used += glyphs[i].width;
            continue;
        }
        if (glyph == U'-' && i > start)
            breakAt = i + 1;
        // Spaces never reach this test, so trailing spaces can pass the width; layOutLines clamps
        // the width it records.
        if (width > 0 && used + glyphs[i].width > width) {
            // With width 5 and "ab cdef", 'e' at index 5 would make 6 cells, so end = min(2, 5) =
            // 2 and the lines are "ab" and "cdef"; start + 1 makes sure every line takes a glyph.
            const std::size_t end = std::max(std::min(breakAt, i), start + 1);
            std::size_t next = end;
            while (next < glyphs.size() && glyphs[next].glyph == U' ')
                ++next;
            return LineEnd{end, next};
        }
        used += glyphs[i].width;
    }
    return LineEnd{glyphs.size(), glyphs.size()};
}

int widthOf(const std::vector<StyledGlyph> &glyphs, std::size_t begin, std::size_t end)
{
    int used = 0;
    for (std::size_t i = begin; i < end; ++i)
        used += glyphs[i].width;
    return used;
}

} // namespace

std::vector<TextLine> layOutLines(const std::vector<StyledGlyph> &glyphs, int width)
{
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (start < glyphs.size()) {
        const LineEnd lineEnd = findLineEnd(glyphs, start, width);
        int used = widthOf(glyphs, start, lineEnd.end);
        if (width > 0)
            used = std::min(used, width);
        lines.push_back(TextLine{start, lineEnd.end, used});
        start = lineEnd.next;
    }
    return lines;
}

int rowsOf(const std::vector<TextLine> &lines)
{
    int rows = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].end > lines[i].begin)
            rows = static_cast<int>(i) + 1;
    return rows;
}

} // namespace kv
