#ifndef KV_CONSOLE_H
#define KV_CONSOLE_H

#include "ConsoleCell.h"
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct StyledGlyph;
struct TextLine;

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
    int rows = 0;    ///< the lines, up to the last that shows a glyph
};

/// A grid of cells in memory, with text and boxes drawn into it: plain data,
/// no window. The display draws one with DisplayManager::drawConsole().
///
/// Strings are UTF-8; a byte that does not make a code point shows as U+FFFD.
/// Text may carry colour markup (see the API main page): "{red}HP{/} 12".
/// A wide glyph takes two cells (the second holds WIDE_GLYPH_CONTINUATION) and
/// is drawn only where both are free to take; combining marks and control
/// characters other than the line end take no cell and show nothing.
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

    /// Puts a cell at (x, y) as the blend asks. Blend::Replace puts it as it
    /// is. Blend::Alpha lays its background over the cell's at its opacity;
    /// its glyph and foreground replace the cell's, except that a space with a
    /// background that is not opaque keeps the glyph under it, seen through
    /// the new background as the cell's own background is. A wide glyph also
    /// takes the cell to its right, and with no room there is not put.
    void set(int x, int y, const ConsoleCell &cell, Blend blend = Blend::Replace);
    /// Makes every cell the given one (a wide glyph every second column, a
    /// column left over a space in its colours).
    void clear(const ConsoleCell &cell = ConsoleCell());
    /// Puts the given cell in every cell of the box, as set() does (a wide
    /// glyph every second column).
    void fill(const CellRect &box, const ConsoleCell &cell, Blend blend = Blend::Replace);

    /// Prints text from (x, y) rightwards, markup read, a line end starting
    /// the next row at x. The glyphs take the foreground; a background is laid
    /// over the cells' own at its opacity, so Rgb::none() keeps theirs. The
    /// columns the widest line took.
    int print(int x, int y, std::string_view text, Rgb foreground, Rgb background = Rgb::none());
    /// Prints text into a box, words wrapped at its width and each line
    /// aligned, in colours as print() puts them; rows beyond the box's height
    /// or outside the console are not drawn. The rows the text needs at that
    /// width, drawn or not; 0 for a box of no width or no height.
    int printRect(const CellRect &box, std::string_view text, Rgb foreground, Rgb background = Rgb::none(),
                  Align align = Align::Left);
    /// The room text takes when printed, wrapped as printRect() wraps it at
    /// width columns when width is above 0, markup not counted.
    [[nodiscard]] static TextSize measure(std::string_view text, int width = 0);
    /// The text with every '{' doubled, so that it prints as it is, braces and all.
    [[nodiscard]] static std::string escape(std::string_view text);
    /// The cells a glyph takes: 2 for a wide glyph (CJK, kana, Hangul,
    /// fullwidth forms), 0 for one that takes none (control characters,
    /// combining marks), 1 for the others.
    [[nodiscard]] static int widthOf(char32_t glyph);

    /// Draws a frame on the edge of the box, with a title centred on its top
    /// line when one is given (markup read, cut to fit between the corners,
    /// a space either side when there is room); the inside is left as it was.
    /// A box one row tall is a horizontal line, one column wide a vertical one.
    void drawFrame(const CellRect &box, FrameLines lines, Rgb foreground, Rgb background = Rgb::none(),
                   std::string_view title = {});

    /// Copies the source's cells in the box from onto this console with that
    /// box's corner at (x, y), each put as set() puts it with the blend given;
    /// under Blend::Alpha a space with no background leaves the cell as it is.
    void blit(const Console &source, const CellRect &from, int x, int y, Blend blend = Blend::Alpha);

private:
    [[nodiscard]] int indexOf(int x, int y) const;
    ConsoleCell &cellAt(int x, int y);
    void store(int x, int y, const ConsoleCell &cell);
    void putGlyph(long long x, long long y, const StyledGlyph &glyph);
    void drawLine(const std::vector<StyledGlyph> &glyphs, const TextLine &line, long long x, long long y,
                  long long right);

    int columns = 0;
    int rows = 0;
    std::vector<ConsoleCell> cells;
};

} // namespace kv

#endif
