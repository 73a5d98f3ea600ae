#include "CoverageMap.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Two pixels: finer than the gap between a glyph and the background of the
// cell after the next (about four pixels across, three down), so in a grid of
// cells a glyph never makes that background look covered.
constexpr float SMALLEST_BIN = 2.0f;
// Keeps the map small whatever area the window's view spans.
constexpr float MOST_BINS = 1 << 20;
// Corners that differ by rounding alone must not fall on either side of a bin edge.
constexpr float ROUNDING_MARGIN = 0.05f;
constexpr int BITS_PER_WORD = 64;

std::uint64_t bitsFrom(int first, int last)
{
    const std::uint64_t upToLast = last == BITS_PER_WORD - 1 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1;
    return upToLast & ~((std::uint64_t{1} << first) - 1);
}

} // namespace

void CoverageMap::reset(const PixelRect &newArea)
{
    const float width = newArea.right - newArea.left;
    const float height = newArea.bottom - newArea.top;
    // A view that spans no sensible area: nothing is known, everything may be painted.
    everything = !(std::isfinite(width) && std::isfinite(height) && width >= 0.0f && height >= 0.0f);
    if (everything)
        return;
    // Bins grow with the view's area so that the map does not.
    const float size = std::max(SMALLEST_BIN, std::sqrt(width * height / MOST_BINS));
    const int newColumns = static_cast<int>(std::ceil(width / size)) + 1;
    const int newRows = static_cast<int>(std::ceil(height / size)) + 1;
    const bool sameShape = size == binSize && newColumns == columns && newRows == rows;
    area = newArea;
    binSize = size;
    if (!sameShape) {
        columns = newColumns;
        rows = newRows;
        wordsPerRow = (columns + BITS_PER_WORD - 1) / BITS_PER_WORD;
        bits.assign(static_cast<std::size_t>(wordsPerRow) * static_cast<std::size_t>(rows), 0);
    } else if (firstDirtyRow <= lastDirtyRow) {
        std::fill(bits.begin() + static_cast<std::ptrdiff_t>(firstDirtyRow) * wordsPerRow,
                  bits.begin() + static_cast<std::ptrdiff_t>(lastDirtyRow + 1) * wordsPerRow, 0);
    }
    firstDirtyRow = rows;
    lastDirtyRow = -1;
}

bool CoverageMap::binsOf(const PixelRect &rect, BinSpan &span) const
{
    const float left = (rect.left - ROUNDING_MARGIN - area.left) / binSize;
    const float right = (rect.right + ROUNDING_MARGIN - area.left) / binSize;
    const float top = (rect.top - ROUNDING_MARGIN - area.top) / binSize;
    const float bottom = (rect.bottom + ROUNDING_MARGIN - area.top) / binSize;
    // Written so that NaN corners count as outside.
    if (!(right >= 0.0f && bottom >= 0.0f && left < static_cast<float>(columns) && top < static_cast<float>(rows)))
        return false;
    // Clamped as floats first: a far-away corner does not fit an int.
    span.firstColumn = static_cast<int>(std::max(0.0f, left));
    span.lastColumn = static_cast<int>(std::min(static_cast<float>(columns - 1), right));
    span.firstRow = static_cast<int>(std::max(0.0f, top));
    span.lastRow = static_cast<int>(std::min(static_cast<float>(rows - 1), bottom));
    return true;
}

void CoverageMap::mark(const PixelRect &rect)
{
    BinSpan span;
    if (everything || !binsOf(rect, span))
        return;
    firstDirtyRow = std::min(firstDirtyRow, span.firstRow);
    lastDirtyRow = std::max(lastDirtyRow, span.lastRow);
    const int firstWord = span.firstColumn / BITS_PER_WORD;
    const int lastWord = span.lastColumn / BITS_PER_WORD;
    for (int row = span.firstRow; row <= span.lastRow; ++row) {
        std::uint64_t *line = bits.data() + static_cast<std::ptrdiff_t>(row) * wordsPerRow;
        for (int word = firstWord; word <= lastWord; ++word) {
            const int first = word == firstWord ? span.firstColumn % BITS_PER_WORD : 0;
            const int last = word == lastWord ? span.lastColumn % BITS_PER_WORD : BITS_PER_WORD - 1;
            line[word] |= bitsFrom(first, last);
        }
    }
}

bool CoverageMap::touches(const PixelRect &rect) const
{
    if (everything)
        return true;
    BinSpan span;
    if (!binsOf(rect, span))
        return false;
    const int firstWord = span.firstColumn / BITS_PER_WORD;
    const int lastWord = span.lastColumn / BITS_PER_WORD;
    const int firstRow = std::max(span.firstRow, firstDirtyRow);
    const int lastRow = std::min(span.lastRow, lastDirtyRow);
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::uint64_t *line = bits.data() + static_cast<std::ptrdiff_t>(row) * wordsPerRow;
        for (int word = firstWord; word <= lastWord; ++word) {
            const int first = word == firstWord ? span.firstColumn % BITS_PER_WORD : 0;
            const int last = word == lastWord ? span.lastColumn % BITS_PER_WORD : BITS_PER_WORD - 1;
            if (line[word] & bitsFrom(first, last))
                return true;
        }
    }
    return false;
}

} // namespace kv
