#ifndef KV_COVERAGE_MAP_H
#define KV_COVERAGE_MAP_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

/// A rectangle in window coordinates (pixels of the window's view).
struct PixelRect {
    float left;   ///< x of the left edge
    float top;    ///< y of the top edge
    float right;  ///< x of the right edge
    float bottom; ///< y of the bottom edge
};

/// The smallest rectangle that holds every point (anything with x and y).
template <class Point, std::size_t N>
PixelRect boundsOf(const Point (&points)[N])
{
    PixelRect bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point &point : points) {
        bounds.left = std::min(bounds.left, point.x);
        bounds.top = std::min(bounds.top, point.y);
        bounds.right = std::max(bounds.right, point.x);
        bounds.bottom = std::max(bounds.bottom, point.y);
    }
    return bounds;
}

/// True when the rectangles share more than an edge.
inline bool rectsOverlap(const PixelRect &a, const PixelRect &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

/// Where a frame has painted anything but black so far, kept in small square
/// bins and always erring towards "painted". A cell's opaque black background
/// changes no pixel of a black-cleared window unless something painted before
/// it lies under it; this answers that question for a whole frame of cells in
/// constant time per cell.
class CoverageMap {
public:
    /// Forgets everything painted and spans the given area; nothing outside it is tracked.
    void reset(const PixelRect &area);

    /// Counts the whole area as painted, for drawing the map cannot see.
    void markEverything() { everything = true; }

    /// Notes a rectangle as painted.
    void mark(const PixelRect &rect);

    /// True when anything painted may lie under the rectangle.
    [[nodiscard]] bool touches(const PixelRect &rect) const;

private:
    struct BinSpan {
        int firstColumn, lastColumn, firstRow, lastRow;
    };

    /// The bins a rectangle reaches into, widened a little against rounding; false when none.
    bool binsOf(const PixelRect &rect, BinSpan &span) const;

    PixelRect area{0, 0, 0, 0};
    float binSize = 1.0f;
    int columns = 0;
    int rows = 0;
    int wordsPerRow = 0;
    bool everything = false;
    int firstDirtyRow = 0;
    int lastDirtyRow = -1;
    std::vector<std::uint64_t> bits;
};

} // namespace kv

#endif
