/*
 * Keeps a columns × rows grid of cells in one row-major vector and draws text, fills, frames and
 * copies into it. Every write except the narrow-glyph clear goes through set, which blends the new
 * cell over the old one and, through store, keeps each wide glyph and its continuation together.
 * Text is first read for markup by readStyledText and split into lines by layOutLines, then
 * drawLine places each line glyph by glyph and clips it against a right limit. Coordinates are
 * widened to long long while boxes are clipped, so int corners and sizes near their limits cannot
 * overflow.
 */
#include "Console.h"

#include "GlyphWidth.h"
#include "StyledText.h"
#include "TextLayout.h"

#include <algorithm>

namespace kv {
namespace {

/// Cells [first, last) along one side, in a type that cannot overflow for
/// any int corner and size.
struct Span {
    long long first = 0;
    long long last = 0;
};

// Clips [start, start + length) to [0, limit), a negative length counting as empty: start −3,
// length 10, limit 5 gives [0, 5). An empty result has first ≥ last, which the callers' loops
// simply skip.
Span clipSpan(long long start, long long length, long long limit)
{
    return Span{std::max(start, 0LL), std::min(start + std::max(length, 0LL), limit)};
}

ConsoleCell layered(const ConsoleCell &under, const ConsoleCell &over, Blend how)
{
    if (how == Blend::Replace)
        return over;
    // Under Alpha the background is always blended, while glyph and foreground come from the new
    // cell unless it is a see-through space; then the old glyph stays and its foreground is
    // blended with the new background, so text under a half-transparent panel shows through it.
    ConsoleCell result = over;
    result.background = blend(under.background, over.background, Blend::Alpha);
    if (over.glyph == U' ' && over.background.a < 255) {
        result.glyph = under.glyph;
        result.foreground = blend(under.foreground, over.background, Blend::Alpha);
    }
    return result;
}

struct FrameGlyphs {
    char32_t horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};

FrameGlyphs frameGlyphs(FrameLines lines)
{
    if (lines == FrameLines::Double)
        return FrameGlyphs{U'═', U'║', U'╔', U'╗', U'╚', U'╝'};
    return FrameGlyphs{U'─', U'│', U'┌', U'┐', U'└', U'┘'};
}

/// The title's glyphs as they fit in room cells: its first line only, cut to
/// the room, with a space either side when there is room for them too.
std::vector<StyledGlyph> fitTitle(std::string_view title, Rgb foreground, Rgb background, int room)
{
    std::vector<StyledGlyph> glyphs = readStyledText(title, foreground, background);
    const auto lineEnd =
        std::find_if(glyphs.begin(), glyphs.end(), [](const StyledGlyph &g) { return g.glyph == U'\n'; });
    glyphs.erase(lineEnd, glyphs.end());
    // Glyphs are taken while their widths still fit, so a wide glyph that would cross the limit is
    // dropped along with everything after it. Room 6 cuts "Inventory" to "Invent" with no padding;
    // "Map" uses 3, and since 3 + 2 ≤ 6 it gets a space either side.
    int used = 0;
    std::size_t kept = 0;
    while (kept < glyphs.size() && used + glyphs[kept].width <= room)
        used += glyphs[kept++].width;
    glyphs.resize(kept);
    if (!glyphs.empty() && used + 2 <= room) {
        glyphs.insert(glyphs.begin(), StyledGlyph{U' ', foreground, background, 1});
        glyphs.push_back(StyledGlyph{U' ', foreground, background, 1});
    }
    return glyphs;
}

long long alignedStart(const CellRect &box, int lineWidth, Align align)
{
    const int spare = std::max(box.width - lineWidth, 0);
    switch (align) {
    case Align::Centre: return box.x + static_cast<long long>(spare / 2);
    case Align::Right: return box.x + static_cast<long long>(spare);
    default: return box.x;
    }
}

} // namespace

// The parameters shadow the members, hence this->; the sizes are clamped before the vector is
// sized, so the product is never negative.
Console::Console(int columns, int rows)
    : columns(std::max(columns, 0)), rows(std::max(rows, 0)),
      cells(static_cast<std::size_t>(this->columns) * static_cast<std::size_t>(this->rows))
{
}

int Console::getColumns() const { return columns; }

int Console::getRows() const { return rows; }

bool Console::contains(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }

// Row-major and unchecked: only cells for which contains() holds may be passed.
int Console::indexOf(int x, int y) const { return y * columns + x; }

const ConsoleCell &Console::at(int x, int y) const
{
    static const ConsoleCell outside{U' ', Rgb(255, 255, 255), Rgb::none()};
    if (!contains(x, y))
        return outside;
    return cells[static_cast<std::size_t>(indexOf(x, y))];
}

ConsoleCell &Console::cellAt(int x, int y) { return cells[static_cast<std::size_t>(indexOf(x, y))]; }

// A wide glyph and its continuation stand or fall together: writing over
// either half turns the other half into a plain space, so that no renderer
// ever meets half a glyph.
void Console::store(int x, int y, const ConsoleCell &cell)
{
    ConsoleCell &old = cellAt(x, y);
    // Writing 'a' at column 5 when columns 4 and 5 held a wide glyph and its continuation leaves a
    // space at 4; writing a continuation there leaves it alone, which is how set places a wide
    // glyph's second half.
    if (old.glyph == WIDE_GLYPH_CONTINUATION && cell.glyph != WIDE_GLYPH_CONTINUATION && x > 0
        && glyphWidth(cellAt(x - 1, y).glyph) == 2)
        cellAt(x - 1, y).glyph = U' ';
    // Likewise, a narrow glyph written over the left half blanks the continuation at x + 1.
    if (glyphWidth(old.glyph) == 2 && glyphWidth(cell.glyph) != 2 && x + 1 < columns
        && cellAt(x + 1, y).glyph == WIDE_GLYPH_CONTINUATION)
        cellAt(x + 1, y).glyph = U' ';
    old = cell;
}

void Console::set(int x, int y, const ConsoleCell &cell, Blend how)
{
    if (!contains(x, y))
        return;
    const bool wide = glyphWidth(cell.glyph) == 2;
    // A wide glyph in the last column is dropped rather than cut, since its continuation has
    // nowhere to go.
    if (wide && !contains(x + 1, y))
        return;
    // The old cell is read before store() writes, so the blend works against what was there.
    store(x, y, layered(at(x, y), cell, how));
    if (wide)
        store(x + 1, y,
              layered(at(x + 1, y), ConsoleCell{WIDE_GLYPH_CONTINUATION, cell.foreground, cell.background}, how));
}

void Console::clear(const ConsoleCell &cell)
{
    // For a wide glyph every cell is first blanked in its colours, then fill puts pairs at even
    // columns: with 5 columns, pairs take 0–1 and 2–3 and column 4 stays a space.
    if (glyphWidth(cell.glyph) != 2) {
        std::fill(cells.begin(), cells.end(), cell);
        return;
    }
    // Wide glyphs pair up with their continuations; a column left over is a space.
    std::fill(cells.begin(), cells.end(), ConsoleCell{U' ', cell.foreground, cell.background});
    fill(CellRect{0, 0, columns, rows}, cell);
}

void Console::fill(const CellRect &box, const ConsoleCell &cell, Blend how)
{
    const Span across = clipSpan(box.x, box.width, columns);
    const Span down = clipSpan(box.y, box.height, rows);
    // A zero-width glyph still steps one column, so it fills every cell of the box.
    const int step = std::max(glyphWidth(cell.glyph), 1);
    for (long long y = down.first; y < down.last; ++y)
        for (long long x = across.first; x < across.last; x += step)
            if (step == 1 || x + step <= across.last)
                set(static_cast<int>(x), static_cast<int>(y), cell, how);
}

void Console::putGlyph(long long x, long long y, const StyledGlyph &glyph)
{
    if (x < 0 || y < 0 || x >= columns || y >= rows)
        return;
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    // The background is blended here and the cell then put with Replace, so the glyph and
    // foreground always replace the old ones while only the background is layered.
    const Rgb background = blend(at(column, row).background, glyph.background, Blend::Alpha);
    set(column, row, ConsoleCell{glyph.glyph, glyph.foreground, background});
}

void Console::drawLine(const std::vector<StyledGlyph> &glyphs, const TextLine &line, long long x, long long y,
                       long long right)
{
    if (y < 0 || y >= rows)
        return;
    // A glyph is drawn only if it ends by right, but x advances regardless, so later glyphs keep
    // their columns; glyphs left of column 0 are likewise stepped over by putGlyph.
    right = std::min(right, static_cast<long long>(columns));
    for (std::size_t i = line.begin; i < line.end && x < right; ++i) {
        if (x + glyphs[i].width <= right)
            putGlyph(x, y, glyphs[i]);
        x += glyphs[i].width;
    }
}

int Console::print(int x, int y, std::string_view text, Rgb foreground, Rgb background)
{
    const std::vector<StyledGlyph> glyphs = readStyledText(text, foreground, background);
    // Width 0 asks for no wrapping, as measure() does with its default width.
    const std::vector<TextLine> lines = layOutLines(glyphs, 0);
    int widest = 0;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        drawLine(glyphs, lines[row], x, y + static_cast<long long>(row), columns);
        // Lines off the console still count, so the result is the text's laid-out width, not what
        // showed.
        widest = std::max(widest, lines[row].width);
    }
    return widest;
}

int Console::printRect(const CellRect &box, std::string_view text, Rgb foreground, Rgb background, Align align)
{
    if (box.width <= 0 || box.height <= 0)
        return 0;
    const std::vector<StyledGlyph> glyphs = readStyledText(text, foreground, background);
    const std::vector<TextLine> lines = layOutLines(glyphs, box.width);
    // Only box.height lines are drawn, yet rowsOf counts them all, so a caller can compare the
    // result with the height to see whether the text overflowed.
    const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(box.height));
    const long long right = static_cast<long long>(box.x) + box.width;
    for (std::size_t row = 0; row < shown; ++row)
        drawLine(glyphs, lines[row], alignedStart(box, lines[row].width, align), box.y + static_cast<long long>(row),
                 right);
    return rowsOf(lines);
}

TextSize Console::measure(std::string_view text, int width)
{
    const std::vector<StyledGlyph> glyphs = readStyledText(text, Rgb(), Rgb());
    const std::vector<TextLine> lines = layOutLines(glyphs, width);
    TextSize size;
    for (const TextLine &line : lines)
        size.columns = std::max(size.columns, line.width);
    size.rows = rowsOf(lines);
    return size;
}

std::string Console::escape(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Each brace is doubled in place: "a{b" becomes "a{{b".
        if (c == '{')
            escaped += '{';
        escaped += c;
    }
    return escaped;
}

int Console::widthOf(char32_t glyph) { return glyphWidth(glyph); }

void Console::drawFrame(const CellRect &box, FrameLines lines, Rgb foreground, Rgb background, std::string_view title)
{
    if (box.width <= 0 || box.height <= 0)
        return;
    const FrameGlyphs frame = frameGlyphs(lines);
    const long long left = box.x;
    const long long top = box.y;
    // Right and bottom are the last cells, inclusive: a box at x 2 and width 5 gives right 6.
    const long long right = left + box.width - 1;
    const long long bottom = top + box.height - 1;
    const auto put = [&](long long x, long long y, char32_t glyph) {
        putGlyph(x, y, StyledGlyph{glyph, foreground, background, 1});
    };
    if (box.height == 1) {
        // Loops stop one cell beyond each side (−1 and columns), and putGlyph discards those
        // cells, so a huge box costs no more than the visible edge.
        for (long long x = std::max(left, -1LL); x <= std::min(right, static_cast<long long>(columns)); ++x)
            put(x, top, frame.horizontal);
        return;
    }
    if (box.width == 1) {
        for (long long y = std::max(top, -1LL); y <= std::min(bottom, static_cast<long long>(rows)); ++y)
            put(left, y, frame.vertical);
        return;
    }
    for (long long x = std::max(left + 1, -1LL); x < std::min(right, static_cast<long long>(columns) + 1); ++x) {
        put(x, top, frame.horizontal);
        put(x, bottom, frame.horizontal);
    }
    for (long long y = std::max(top + 1, -1LL); y < std::min(bottom, static_cast<long long>(rows) + 1); ++y) {
        put(left, y, frame.vertical);
        put(right, y, frame.vertical);
    }
    put(left, top, frame.topLeft);
    put(right, top, frame.topRight);
    put(left, bottom, frame.bottomLeft);
    put(right, bottom, frame.bottomRight);

    // Room is the width between the corners, at least 0 here since width is at least 2; drawLine's
    // right limit is the corner column, so the title never covers the right corner.
    const int room = box.width - 2;
    const std::vector<StyledGlyph> titleGlyphs = fitTitle(title, foreground, background, room);
    const TextLine titleLine{0, titleGlyphs.size(), 0};
    int used = 0;
    for (const StyledGlyph &glyph : titleGlyphs)
        used += glyph.width;
    // Width 12 gives room 10; a title of 7 cells starts at left + 1 + (10 − 7) / 2 = left + 2.
    drawLine(titleGlyphs, titleLine, left + 1 + (room - used) / 2, top, right);
}

void Console::blit(const Console &source, const CellRect &from, int x, int y, Blend how)
{
    // Blitting a console onto itself copies it first, so no cell is read after this same blit has
    // already overwritten it.
    if (&source == this) {
        const Console copy = source;
        blit(copy, from, x, y, how);
        return;
    }
    const Span across = clipSpan(from.x, from.width, source.columns);
    const Span down = clipSpan(from.y, from.height, source.rows);
    for (long long row = down.first; row < down.last; ++row) {
        // Each source cell keeps its offset from the box's corner: copying from (3, 4) to (10, 0)
        // puts source (5, 6) at (12, 2).
        const long long toY = y + (row - from.y);
        if (toY < 0 || toY >= rows)
            continue;
        for (long long column = across.first; column < across.last; ++column) {
            const long long toX = x + (column - from.x);
            // Destination cells outside this console are skipped one by one, so a partly visible
            // box still copies its visible part.
            if (toX >= 0 && toX < columns)
                set(static_cast<int>(toX), static_cast<int>(toY),
                    source.at(static_cast<int>(column), static_cast<int>(row)), how);
        }
    }
}

} // namespace kv
