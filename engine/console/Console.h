#ifndef KV_CONSOLE_H
#define KV_CONSOLE_H

#include "ConsoleCell.h"
#include <string_view>
#include <vector>

namespace kv {

/// A rectangle of cells: columns x to x + width − 1, rows y to y + height − 1.
struct CellRect {
    int x = 0;      ///< the leftmost column
    int y = 0;      ///< the top row
    int width = 0;  ///< columns; 0 or less is empty
    int height = 0; ///< rows; 0 or less is empty
};

/// Where the lines of text go in the box they are printed into.
enum class Align {
    Left,   ///< against the box's left side
    Centre, ///< in the middle, a spare column going to the right
    Right,  ///< against the box's right side
};

/// The lines a frame is drawn with.
enum class FrameLines {
    Single, ///< ┌─┐ │ └─┘
    Double, ///< ╔═╗ ║ ╚═╝
};

/// How much room a text takes: the widest line's columns and the rows.
struct TextSize {
    int columns = 0; ///< the widest line, in cells
    int rows = 0;    ///< the lines
};

/// A grid of cells in memory, with text and boxes drawn into it: plain data,
/// no window. The display draws one with DisplayManager::drawConsole().
///
/// Strings are UTF-8; a byte that does not make a code point shows as U+FFFD.
/// Text may carry colour markup (see the API main page): "{red}HP{/} 12".
/// Drawing outside the console is clipped, never an error.
class Console {
public:
    /// A console of columns × rows blank cells (a space, white on black); a
    /// size below 0 counts as 0.
    Console(int columns, int rows);

    /// Columns of cells.
    [[nodiscard]] int getColumns() const;
    /// Rows of cells.
    [[nodiscard]] int getRows() const;
    /// True when (x, y) is a cell of the console.
    [[nodiscard]] bool contains(int x, int y) const;
    /// The cell at (x, y); outside the console, a space with no background.
    [[nodiscard]] const ConsoleCell &at(int x, int y) const;

    /// Puts a cell at (x, y), its colours blended over the cell's as asked.
    void set(int x, int y, const ConsoleCell &cell, Blend blend = Blend::Replace);
    /// Makes every cell the given one.
    void clear(const ConsoleCell &cell = ConsoleCell());
    /// Makes every cell of the box the given one, its colours blended as asked.
    void fill(const CellRect &box, const ConsoleCell &cell, Blend blend = Blend::Replace);

    /// Prints a line of text from (x, y) rightwards, markup read, a line end
    /// starting the next row at x; a background of Rgb::none() keeps the
    /// cells' own. The columns the widest line took.
    int print(int x, int y, std::string_view text, Rgb foreground, Rgb background = Rgb::none());
    /// Prints text into a box, words wrapped at its width and each line
    /// aligned; rows beyond the box's height are not drawn. The rows the text
    /// needs at that width (drawn or not); 0 for an empty box.
    int printRect(const CellRect &box, std::string_view text, Rgb foreground, Rgb background = Rgb::none(),
                  Align align = Align::Left);
    /// The room text takes when printed, wrapped at width columns when width
    /// is above 0, markup not counted.
    [[nodiscard]] static TextSize measure(std::string_view text, int width = 0);

    /// Draws a frame around the inside of the box, with a title centred on
    /// its top line when one is given; the inside is left as it was.
    void drawFrame(const CellRect &box, FrameLines lines, Rgb foreground, Rgb background = Rgb::none(),
                   std::string_view title = {});

    /// Copies the source's cells in the box from onto this console with that
    /// box's corner at (x, y); a source cell whose background has no opacity
    /// and whose glyph is a space leaves this console's cell as it is.
    void blit(const Console &source, const CellRect &from, int x, int y);

private:
    [[nodiscard]] int indexOf(int x, int y) const;

    int columns = 0;
    int rows = 0;
    std::vector<ConsoleCell> cells;
};

} // namespace kv

#endif
