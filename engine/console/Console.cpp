#include "Console.h"

#include <algorithm>

namespace kv {

Console::Console(int columns, int rows)
    : columns(std::max(columns, 0)), rows(std::max(rows, 0)),
      cells(static_cast<std::size_t>(this->columns) * static_cast<std::size_t>(this->rows))
{
}

int Console::getColumns() const { return columns; }

int Console::getRows() const { return rows; }

bool Console::contains(int x, int y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }

int Console::indexOf(int x, int y) const { return y * columns + x; }

const ConsoleCell &Console::at(int x, int y) const
{
    static const ConsoleCell outside{U' ', Rgb(255, 255, 255), Rgb::none()};
    if (!contains(x, y))
        return outside;
    return cells[static_cast<std::size_t>(indexOf(x, y))];
}

void Console::set(int x, int y, const ConsoleCell &cell, Blend how)
{
    if (!contains(x, y))
        return;
    ConsoleCell &old = cells[static_cast<std::size_t>(indexOf(x, y))];
    old.glyph = cell.glyph;
    old.foreground = blend(old.foreground, cell.foreground, how);
    old.background = blend(old.background, cell.background, how);
}

void Console::clear(const ConsoleCell &cell) { std::fill(cells.begin(), cells.end(), cell); }

void Console::fill(const CellRect &box, const ConsoleCell &cell, Blend how)
{
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.height, rows); ++y)
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.width, columns); ++x)
            set(x, y, cell, how);
}

// Text and frames come with the text layout; until then they draw nothing.
int Console::print(int, int, std::string_view, Rgb, Rgb) { return 0; }

int Console::printRect(const CellRect &, std::string_view, Rgb, Rgb, Align) { return 0; }

TextSize Console::measure(std::string_view, int) { return TextSize{}; }

void Console::drawFrame(const CellRect &, FrameLines, Rgb, Rgb, std::string_view) {}

void Console::blit(const Console &source, const CellRect &from, int x, int y)
{
    for (int row = 0; row < from.height; ++row)
        for (int column = 0; column < from.width; ++column) {
            const ConsoleCell &cell = source.at(from.x + column, from.y + row);
            if (cell.background.isNone() && cell.glyph == U' ')
                continue;
            set(x + column, y + row, cell, Blend::Alpha);
        }
}

} // namespace kv
