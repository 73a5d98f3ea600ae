// Text wrapped in a box ends its lines where libtcod's console does, cell for
// cell, at every width from 10 to 60: the same paragraphs go through
// kv::Console::printRect and TCOD_console_printf_rect and every cell is read back.

#include "Console.h"

#include <libtcod/console.h>
#include <libtcod/console_drawing.h>
#include <libtcod/console_printing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Each paragraph holds something a wrapper has to place: runs of spaces, single and doubled line
// ends, words wider than the narrowest box, hyphens, leading indents and dense punctuation.
const char *const paragraphs[] = {
    "The caravan left Vel Amarra before dawn, its lanterns swinging over the dunes.  Nobody spoke; the "
    "camels knew the road better than the drivers did.\nBy noon the wind had teeth.",
    "Incomprehensibilities and counterrevolutionaries: words longer than a narrow box must break "
    "somewhere, and antidisestablishmentarianism does, at the box's edge.",
    "A well-known, long-winded, twenty-three-year-old merchant-adventurer sold left-handed "
    "screwdrivers to self-appointed quartermasters.",
    "Several   spaces    between     words, then a line end.\nThen two line ends.\n\nThen a\nvery\nshort\nstanza.",
    "    An indented paragraph begins here, and runs on long enough to wrap a few times at every "
    "width tried.\n    Another one follows it after a line end, with its own four-space indent.",
    "HP 12/40, MP 3/9, gold 1207, keys: brass, iron, bone. Status: poisoned (3 turns), hasted, "
    "blessed. Press [Enter] to continue or [Esc] to abandon the quest.",
    "Supercalifragilisticexpialidociousness-and-pneumonoultramicroscopicsilicovolcanoconiosis "
    "sit side by side, with a hyphen between them, and so do a b c d e f g h i j k l m n o p.",
};

// The box sits two columns in from each side and one row down, so a cell written outside it shows
// up against the '~' around it.
constexpr int boxX = 2;
constexpr int boxY = 1;
// Rows of both consoles; the first test gives its box every row below boxY.
constexpr int consoleRows = 80;

// Lets unique_ptr free each libtcod console through TCOD_console_delete when the handle goes out
// of scope.
struct TcodConsoleDeleter {
    void operator()(TCOD_Console *console) const { TCOD_console_delete(console); }
};
using TcodConsole = std::unique_ptr<TCOD_Console, TcodConsoleDeleter>;

/// What libtcod prints at that width: the console's glyphs, row by row, and the rows it says it used.
struct Printed {
    // One code point per cell, row after row, width + 2 * boxX cells to a row.
    std::u32string cells;
    // The count the print call returned.
    int rows = 0;
};

Printed printWithLibtcod(const char *text, int width, int height)
{
    const int columns = width + 2 * boxX;
    TcodConsole console(TCOD_console_new(columns, consoleRows));
    // Every cell starts as '~', so any cell the print leaves alone can be told apart from one it
    // wrote.
    for (int y = 0; y < consoleRows; ++y)
        for (int x = 0; x < columns; ++x)
            TCOD_console_set_char(console.get(), x, y, '~');
    Printed printed;
    // The text is passed through "%s" so that a '%' in it is printed, not read as a format
    // directive.
    printed.rows = TCOD_console_printf_rect(console.get(), boxX, boxY, width, height, "%s", text);
    for (int y = 0; y < consoleRows; ++y)
        for (int x = 0; x < columns; ++x)
            printed.cells += static_cast<char32_t>(TCOD_console_get_char(console.get(), x, y));
    return printed;
}

Printed printWithKv(const char *text, int width, int height)
{
    const int columns = width + 2 * boxX;
    kv::Console console(columns, consoleRows);
    // Filled with the same '~' as the libtcod console, so the two cell strings can be compared
    // whole.
    console.clear(kv::ConsoleCell{U'~'});
    Printed printed;
    printed.rows = console.printRect(kv::CellRect{boxX, boxY, width, height}, text, kv::Rgb(255, 255, 255));
    for (int y = 0; y < consoleRows; ++y)
        for (int x = 0; x < columns; ++x)
            printed.cells += console.at(x, y).glyph;
    return printed;
}

/// The rows of a console's glyphs, for a failure message a person can read.
std::string picture(const std::u32string &cells, int columns)
{
    std::string rows;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Code points above 127 become '?' so the message stays plain ASCII, and a line end
        // follows every columns cells.
        rows += cells[i] < 128 ? static_cast<char>(cells[i]) : '?';
        if ((i + 1) % static_cast<std::size_t>(columns) == 0)
            rows += '\n';
    }
    // The picture is cut before the first whole row of '~' that comes after a line end and is
    // followed by a row starting with '~'; if there is none, it is kept whole. Row 0 has no line
    // end before it, so it is never the cut point.
    return rows.substr(0, rows.find("\n" + std::string(static_cast<std::size_t>(columns), '~') + "\n~"));
}

/// Compares the cells, and the rows each says the text needs.
void expectSameAsLibtcod(const char *text, int width, int height)
{
    const Printed expected = printWithLibtcod(text, width, height);
    const Printed actual = printWithKv(text, width, height);
    // Measured without a console, so the same count is expected from printRect.
    const int needed = kv::Console::measure(text, width).rows;
    EXPECT_EQ(needed, actual.rows) << "width " << width << ", height " << height << ": " << text;
    // For a box too short for the text, libtcod counts its height plus one
    // rather than the rows the text needs; kv keeps to the rows needed.
    EXPECT_EQ(std::min(needed, height + 1), expected.rows)
        << "width " << width << ", height " << height << ": " << text;
    // The cells are compared as whole strings, and both pictures are printed only when they
    // differ.
    EXPECT_TRUE(expected.cells == actual.cells) << "width " << width << ", height " << height << "\nlibtcod:\n"
                                                << picture(expected.cells, width + 2 * boxX) << "\nkv:\n"
                                                << picture(actual.cells, width + 2 * boxX);
}

TEST(LibtcodWrap, EndsLinesWhereLibtcodDoesAtEveryWidth)
{
    for (const char *text : paragraphs)
        for (int width = 10; width <= 60; ++width) {
            // The box runs to the console's last row, so the text is never cut off by height.
            expectSameAsLibtcod(text, width, consoleRows - boxY);
            // The needed rows are also measured without drawing.
            const int rows = TCOD_console_get_height_rect_wn(width, std::char_traits<char>::length(text), text);
            const kv::TextSize size = kv::Console::measure(text, width);
            EXPECT_EQ(rows, size.rows) << "width " << width << ": " << text;
            // No line may be wider than the box.
            EXPECT_LE(size.columns, width);
        }
}

TEST(LibtcodWrap, DrawsOnlyTheRowsOfAShortBox)
{
    // These heights are small enough that many of the paragraphs overflow the box, so clipped rows
    // and libtcod's height-plus-one count are both exercised.
    for (const char *text : paragraphs)
        for (int width : {10, 23, 37, 60})
            for (int height : {1, 2, 5})
                expectSameAsLibtcod(text, width, height);
}

TEST(LibtcodWrap, AScreenOfFramesAndTextMatchesLibtcodsCellForCell)
{
    constexpr int columns = 44;
    constexpr int rows = 16;
    const TCOD_ColorRGB frameColour{200, 160, 40};
    const TCOD_ColorRGB textColour{90, 200, 250};
    // Nine glyph codes given to libtcod's frame call; kv's FrameLines::Double must produce the
    // same glyphs in every border cell, as checked below.
    const int doubleLines[9] = {0x2554, 0x2550, 0x2557, 0x2551, ' ', 0x2551, 0x255A, 0x2550, 0x255D};

    TcodConsole tcod(TCOD_console_new(columns, rows));
    // No background and no clearing, so only the border cells change.
    TCOD_console_draw_frame_rgb(tcod.get(), 0, 0, columns, rows, doubleLines, &frameColour, nullptr, TCOD_BKGND_NONE,
                                false);
    // The libtcod calls that follow draw in the console's default foreground, so it is set before
    // each one to the colour kv is given.
    TCOD_console_set_default_foreground(tcod.get(), TCOD_color_t{frameColour.r, frameColour.g, frameColour.b});
    // A single-line frame with an empty title.
    TCOD_console_printf_frame(tcod.get(), 2, 1, 40, 11, 0, TCOD_BKGND_NONE, "%s", "");
    TCOD_console_set_default_foreground(tcod.get(), TCOD_color_t{textColour.r, textColour.g, textColour.b});
    TCOD_console_printf_rect(tcod.get(), 4, 2, 36, 9, "%s", paragraphs[0]);
    TCOD_console_printf(tcod.get(), 2, 13, "%s", "HP 12/40   MP 3/9   Gold 1207");

    kv::Console console(columns, rows);
    const kv::Rgb frame(frameColour.r, frameColour.g, frameColour.b);
    const kv::Rgb text(textColour.r, textColour.g, textColour.b);
    console.drawFrame(kv::CellRect{0, 0, columns, rows}, kv::FrameLines::Double, frame);
    console.drawFrame(kv::CellRect{2, 1, 40, 11}, kv::FrameLines::Single, frame);
    console.printRect(kv::CellRect{4, 2, 36, 9}, paragraphs[0], text);
    console.print(2, 13, "HP 12/40   MP 3/9   Gold 1207", text);

    // Glyph and foreground are compared in every cell; backgrounds are not.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const kv::ConsoleCell &cell = console.at(x, y);
            const TCOD_color_t foreground = TCOD_console_get_char_foreground(tcod.get(), x, y);
            EXPECT_EQ(TCOD_console_get_char(tcod.get(), x, y), static_cast<int>(cell.glyph)) << x << ", " << y;
            EXPECT_EQ(kv::Rgb(foreground.r, foreground.g, foreground.b), cell.foreground) << x << ", " << y;
        }
}

} // namespace
