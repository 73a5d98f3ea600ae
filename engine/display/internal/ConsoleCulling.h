#ifndef KV_CONSOLE_CULLING_H
#define KV_CONSOLE_CULLING_H

#include "Console.h"
#include "ConsoleCell.h"
#include "DisplayManager.h"
#include "Vector.h"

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

/// Calls draw(place, cell) for each of the console's cells, drawn with its
/// corner at position, that lies in the cells seen and paints something:
/// only those rows and columns are visited, as a sprite's are.
template <typename Draw>
void forEachCellSeen(const Console &console, Vector position, const CellRange &seen, Draw draw)
{
    int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    cellsWithin(position.x, console.getColumns(), seen.left, seen.right, firstColumn, lastColumn);
    cellsWithin(position.y, console.getRows(), seen.top, seen.bottom, firstRow, lastRow);
    for (int y = firstRow; y < lastRow; ++y)
        for (int x = firstColumn; x < lastColumn; ++x) {
            const ConsoleCell &cell = console.at(x, y);
            if (!paintsNothing(cell))
                draw(Vector(position.x + static_cast<float>(x), position.y + static_cast<float>(y)), cell);
        }
}

} // namespace kv

#endif
