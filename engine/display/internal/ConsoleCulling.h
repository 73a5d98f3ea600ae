#ifndef KV_CONSOLE_CULLING_H
#define KV_CONSOLE_CULLING_H

#include "ConsoleCell.h"

#include <cmath>

namespace kv {

/// The console's cells from first up to (not including) last along one axis
/// that lie strictly between the ends of a range of world cells.
inline void cellsWithin(float origin, int count, float rangeStart, float rangeEnd, int &first, int &last)
{
    first = 0;
    last = count;
    // Worked in doubles and clamped before any conversion: ranges may be endless.
    const double start = std::floor(static_cast<double>(rangeStart) - origin) + 1.0;
    const double end = std::ceil(static_cast<double>(rangeEnd) - origin);
    if (start > first)
        first = start >= count ? count : static_cast<int>(start);
    if (end < last)
        last = end <= first ? first : static_cast<int>(end);
}

/// A cell that paints nothing: a space over no background.
inline bool paintsNothing(const ConsoleCell &cell) { return cell.glyph == U' ' && cell.background.isNone(); }

} // namespace kv

#endif
