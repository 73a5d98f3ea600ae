// Text in a console: printing, wrapping and aligning in boxes, measuring,
// colour markup, wide glyphs and glyphs that take no cell, clipping.

#include "ConsolePicture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using kvtest::dottedConsole;
using kvtest::picture;

const kv::Rgb white(255, 255, 255);

// One print check on a five by three console of dots: where the text starts, the text, the width
// print is expected to return and the picture expected.
struct PrintCase {
    const char *name;
    int x;
    int y;
    std::string text;
    int widest;
    const char *shown;
};

// The width returned is the widest line's full width in columns, including the parts clipped at
// any edge, which is why "abcdef" at x 3 still counts 6. Tabs, carriage returns, escape and delete
// take no cell. A line end restarts at the starting x, not at column 0. A wide glyph is drawn only
// when both of its columns lie inside the console, but it still counts two columns.
const PrintCase printCases[] = {
    {"one line", 1, 1, "abc", 3, ".....\n.abc.\n.....\n"},
    {"a line end starts the next row at x", 1, 0, "ab\ncde\n\nf", 3, ".ab..\n.cde.\n.....\n"},
    {"control characters show nothing and take no cell", 0, 0,
     "a\tb\rc\x1b"
     "d\x7f",
     4, "abcd.\n.....\n.....\n"},
    {"clipped at the right edge", 3, 0, "abcdef", 6, "...ab\n.....\n.....\n"},
    {"clipped at the left edge", -2, 1, "abcdef", 6, ".....\ncdef.\n.....\n"},
    {"clipped at the top", 0, -1, "ab\ncd\nef", 2, "cd...\nef...\n.....\n"},
    {"clipped at the bottom", 0, 2, "ab\ncd", 2, ".....\n.....\nab...\n"},
    {"wholly outside", 0, 5, "ab", 2, ".....\n.....\n.....\n"},
    {"at the far ends of int", INT_MAX, INT_MIN, "ab\ncd", 2, ".....\n.....\n.....\n"},
    {"left of int's least", INT_MIN, 0, "abc", 3, ".....\n.....\n.....\n"},
    {"combining marks dropped", 0, 0,
     "e\xCC\x81"
     "a\xE2\x83\x97",
     2, "ea...\n.....\n.....\n"},
    {"wide glyphs take two cells", 0, 0, "\xE6\x97\xA5z\xEF\xBC\xA1", 5, "日zＡ\n.....\n.....\n"},
    {"a wide glyph with one cell left is not drawn", 1, 0, "z\xE6\x97\xA5\xE6\x97\xA5", 5, ".z日.\n.....\n.....\n"},
    {"a wide glyph half off the left is not drawn", -1, 0, "\xE6\x97\xA5z", 3, ".z...\n.....\n.....\n"},
    {"a glyph no font has is kept", 0, 0, "\xEE\x80\x80", 1, "\uE000....\n.....\n.....\n"},
};

TEST(ConsolePrint, PrintsClipsAndSkipsWhatTakesNoCell)
{
    for (const PrintCase &c : printCases) {
        kv::Console console = dottedConsole(5, 3);
        // print returns the widest line's width and draws the text in the same call.
        EXPECT_EQ(c.widest, console.print(c.x, c.y, c.text, white)) << c.name;
        EXPECT_EQ(c.shown, picture(console)) << c.name;
    }
}

TEST(ConsolePrint, ColoursTheGlyphsAndLaysTheBackgroundOver)
{
    kv::Console console(3, 1);
    // Each cell starts as '.', white on a dark blue background, so the checks can tell a kept
    // background from a replaced one.
    console.clear(kv::ConsoleCell{U'.', white, kv::Rgb(0, 0, 80)});
    console.print(0, 0, "a", kv::Rgb(10, 20, 30));
    EXPECT_EQ((kv::ConsoleCell{U'a', kv::Rgb(10, 20, 30), kv::Rgb(0, 0, 80)}), console.at(0, 0))
        << "no background keeps the cell's own";
    console.print(1, 0, "b", white, kv::Rgb(200, 0, 0));
    EXPECT_EQ(kv::Rgb(200, 0, 0), console.at(1, 0).background);
    // Red at alpha 128 over blue 80 gives red 255*128/255 = 128 and blue 80*127/255 ≈ 40.
    console.print(2, 0, "c", white, kv::Rgb(255, 0, 0, 0x80));
    EXPECT_EQ(kv::Rgb(128, 0, 40), console.at(2, 0).background) << "half-opaque red over the blue";
}

// One printRect check on a six by four console of dots: the box, the alignment, the text, the rows
// printRect should return and the picture expected.
struct RectCase {
    const char *name;
    kv::CellRect box;
    kv::Align align;
    std::string text;
    int rows;
    const char *shown;
};

// The rows returned are all the rows the wrapped text needs, even those the box cannot show. In
// centring, the spare columns split with the extra one on the right: "one" in six columns leaves
// three spare, one on the left and two on the right. Spaces past the width before a line end are
// dropped without adding a row. A wide glyph that would cross the right edge moves whole to the
// next line, and in a box one column wide it takes a row but is never drawn. A box with no size
// returns 0.
const RectCase rectCases[] = {
    {"wrapped at the width", {0, 0, 6, 3}, kv::Align::Left, "one two three", 3, "one...\ntwo...\nthree.\n......\n"},
    {"centred, the spare column to the right",
     {0, 0, 6, 3},
     kv::Align::Centre,
     "one two three",
     3,
     ".one..\n.two..\nthree.\n......\n"},
    {"right", {0, 0, 6, 3}, kv::Align::Right, "one two three", 3, "...one\n...two\n.three\n......\n"},
    {"several words a line", {0, 0, 6, 2}, kv::Align::Left, "a b c d e f", 2, "a b c.\nd e f.\n......\n......\n"},
    {"a word longer than the box is broken",
     {1, 0, 4, 4},
     kv::Align::Left,
     "abcdefghij",
     3,
     ".abcd.\n.efgh.\n.ij...\n......\n"},
    {"rows beyond the box are counted, not drawn",
     {0, 1, 6, 2},
     kv::Align::Left,
     "one two three four",
     4,
     "......\none...\ntwo...\n......\n"},
    {"a line end, and a blank line", {0, 0, 6, 4}, kv::Align::Left, "ab\n\ncd", 3, "ab....\n......\ncd....\n......\n"},
    {"trailing line ends need no rows",
     {0, 0, 6, 4},
     kv::Align::Left,
     "ab\n\n\n",
     1,
     "ab....\n......\n......\n......\n"},
    {"spaces before a line end past the width add no row",
     {0, 0, 3, 3},
     kv::Align::Left,
     "ab    \ncd",
     2,
     "ab ...\ncd....\n......\n......\n"},
    {"a wide glyph moves to the next line whole",
     {0, 0, 3, 3},
     kv::Align::Left,
     "a\xE6\x97\xA5\xE6\x97\xA5",
     2,
     "a日...\n日....\n......\n......\n"},
    {"a wide glyph in a box one column wide is not drawn",
     {0, 0, 1, 3},
     kv::Align::Left,
     "\xE6\x97\xA5z",
     2,
     "......\nz.....\n......\n......\n"},
    {"markup is not counted in the width",
     {0, 0, 6, 2},
     kv::Align::Right,
     "{red}ab{/} cd",
     1,
     ".ab cd\n......\n......\n......\n"},
    {"clipped at the console's edges",
     {-2, -1, 5, 3},
     kv::Align::Left,
     "abcde fghij klmno",
     3,
     "hij...\nmno...\n......\n......\n"},
    {"zero width", {0, 0, 0, 3}, kv::Align::Left, "abc", 0, "......\n......\n......\n......\n"},
    {"zero height", {0, 0, 3, 0}, kv::Align::Left, "abc", 0, "......\n......\n......\n......\n"},
    {"negative size", {2, 2, -3, -1}, kv::Align::Left, "abc", 0, "......\n......\n......\n......\n"},
    {"at the far end of int",
     {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
     kv::Align::Right,
     "abc",
     1,
     "......\n......\n......\n......\n"},
    {"empty text", {0, 0, 3, 3}, kv::Align::Left, "", 0, "......\n......\n......\n......\n"},
};

TEST(ConsolePrintRect, WrapsAlignsAndClips)
{
    for (const RectCase &c : rectCases) {
        kv::Console console = dottedConsole(6, 4);
        // The background is none, so the dots' cells keep their own background.
        EXPECT_EQ(c.rows, console.printRect(c.box, c.text, white, kv::Rgb::none(), c.align)) << c.name;
        EXPECT_EQ(c.shown, picture(console)) << c.name;
        // Only a box with a size is measured; measure at width 0 does not wrap, so it would not
        // give printRect's 0 for an empty box.
        if (c.box.width > 0 && c.box.height > 0) {
            EXPECT_EQ(c.rows, kv::Console::measure(c.text, c.box.width).rows) << c.name;
        }
    }
}

TEST(ConsolePrintRect, VeryLongTextWrapsAndMeasuresAlike)
{
    std::string text;
    // Every word is five columns, "wérds" included, and markup adds none; each seventh word starts
    // with markup.
    for (int i = 0; i < 20000; ++i)
        text += i % 7 == 0 ? "{#20a0ff}words{/} " : "w\xC3\xA9rds ";
    text += std::string(100000, 'x');
    kv::Console console(40, 10);
    // Measured and printed alike; the 10-row box draws only the first rows, but printRect returns
    // the full count.
    const kv::TextSize size = kv::Console::measure(text, 40);
    EXPECT_EQ(size.rows, console.printRect(kv::CellRect{0, 0, 40, 10}, text, white));
    EXPECT_EQ(40, size.columns);
    // Six words of six columns a line, then the long word on lines of its own.
    EXPECT_EQ((20000 + 5) / 6 + 100000 / 40, size.rows);
    // The first word is wrapped in markup, so the top-left cell takes that colour.
    EXPECT_EQ(kv::Rgb(0x20, 0xa0, 0xff), console.at(0, 0).foreground);
    EXPECT_EQ(U'w', console.at(0, 0).glyph);
    // Column 7 is the second glyph of "wérds", which follows "words " in columns 0 to 5.
    EXPECT_EQ(U'é', console.at(7, 0).glyph);
}

// One measure check: the text, the width to wrap at (0 for no wrapping) and the columns and rows
// expected.
struct MeasureCase {
    const char *name;
    std::string text;
    int width;
    int columns;
    int rows;
};

// Markup tags add no columns, "{{" counts as one brace, wide glyphs count two, combining marks
// none, and each invalid byte counts as one glyph. Trailing spaces past the width are cut, so
// "abcd" with six spaces measures six columns.
const MeasureCase measureCases[] = {
    {"nothing", "", 0, 0, 0},
    {"one line", "abc", 0, 3, 1},
    {"the widest line", "ab\ncdef\ng", 0, 4, 3},
    {"a trailing line end", "ab\n", 0, 2, 1},
    {"only spaces", "   ", 0, 3, 1},
    {"markup not counted", "{red}HP{/} {bg:#102030}12{/}", 0, 5, 1},
    {"a literal brace", "{{x}", 0, 3, 1},
    {"wide glyphs count two", "\xE6\x97\xA5\xE6\x9C\xAC", 0, 4, 1},
    {"combining marks count none", "e\xCC\x81\xCC\x82", 0, 1, 1},
    {"wrapped", "one two three", 6, 5, 3},
    {"wrapped, trailing spaces cut at the width", "abcd      ", 6, 6, 1},
    {"a long word broken", "abcdefghij", 4, 4, 3},
    {"invalid bytes are a glyph each", "\xC0\xAF", 0, 2, 1},
};

TEST(ConsoleMeasure, CountsColumnsAndRowsAsPrinted)
{
    for (const MeasureCase &c : measureCases) {
        const kv::TextSize size = kv::Console::measure(c.text, c.width);
        EXPECT_EQ(c.columns, size.columns) << c.name;
        EXPECT_EQ(c.rows, size.rows) << c.name;
        kv::Console console(20, 5);
        // print does not wrap, so its returned width is compared only in the cases measured
        // unwrapped.
        if (c.width == 0) {
            EXPECT_EQ(c.columns, console.print(0, 0, c.text, white)) << c.name;
        }
    }
}

// One markup check: the text printed, then the glyph, foreground and background expected in each
// cell from column 0.
struct MarkupCase {
    const char *name;
    std::string text;
    std::u32string glyphs;
    std::vector<kv::Rgb> foregrounds;
    std::vector<kv::Rgb> backgrounds;
};

// grey is the colour passed to print, under the background every cell starts with; a cell showing
// either shows that no markup applied to it.
const kv::Rgb grey(90, 90, 90);
const kv::Rgb under(1, 2, 3);
const kv::Rgb red = kv::Rgb::of(kv::Color::Red);
const kv::Rgb blue = kv::Rgb::of(kv::Color::Blue);

// An end tag closes the innermost open tag, so in the nested case the first end drops the blue
// background and the second drops the red. {bg:none} gives back the cell's own background.
// Anything that is not a complete, known tag, such as an unknown name, a five-digit hex colour, an
// unclosed tag or loose braces, prints as the text it is.
const MarkupCase markupCases[] = {
    {"a named colour, ended", "{red}a{/}b", U"ab", {red, grey}, {under, under}},
    {"every name",
     "{black}a{green}b{yellow}c{magenta}d{cyan}e{white}f",
     U"abcdef",
     {kv::Rgb(0, 0, 0), kv::Rgb(0, 255, 0), kv::Rgb(255, 255, 0), kv::Rgb(255, 0, 255), kv::Rgb(0, 255, 255),
      kv::Rgb(255, 255, 255)},
     {under, under, under, under, under, under}},
    {"a hex colour", "{#0a0B1c}a", U"a", {kv::Rgb(10, 11, 28)}, {under}},
    {"backgrounds",
     "{bg:blue}a{bg:#102030}b{/}c{bg:none}d",
     U"abcd",
     {grey, grey, grey, grey},
     {blue, kv::Rgb(16, 32, 48), blue, under}},
    {"nested, each end the innermost", "{red}{bg:blue}a{/}b{/}c", U"abc", {red, red, grey}, {blue, under, under}},
    {"an unclosed colour lasts to the end", "{red}ab", U"ab", {red, red}, {under, under}},
    {"an end with nothing open is dropped", "{/}a{/}", U"a", {grey}, {under}},
    {"a doubled brace is one brace",
     "{{red}",
     U"{red}",
     {grey, grey, grey, grey, grey},
     {under, under, under, under, under}},
    {"an unknown name is text", "{purple}", U"{purple}", std::vector<kv::Rgb>(8, grey), std::vector<kv::Rgb>(8, under)},
    {"a short hex colour is text", "{#12345}", U"{#12345}", std::vector<kv::Rgb>(8, grey),
     std::vector<kv::Rgb>(8, under)},
    {"an unclosed tag is text", "{red", U"{red", std::vector<kv::Rgb>(4, grey), std::vector<kv::Rgb>(4, under)},
    {"a lone closing brace is text", "a}", U"a}", {grey, grey}, {under, under}},
    {"braces around prose are text", "{ hp }", U"{ hp }", std::vector<kv::Rgb>(6, grey),
     std::vector<kv::Rgb>(6, under)},
};

TEST(ConsoleMarkup, ColoursTextAndLeavesWhatIsNotMarkupAsText)
{
    for (const MarkupCase &c : markupCases) {
        kv::Console console(12, 1);
        // Twelve columns are enough for the longest expected glyph string, which is eight cells.
        console.clear(kv::ConsoleCell{U'.', white, under});
        console.print(0, 0, c.text, grey);
        for (std::size_t i = 0; i < c.glyphs.size(); ++i) {
            const kv::ConsoleCell &cell = console.at(static_cast<int>(i), 0);
            EXPECT_EQ(c.glyphs[i], cell.glyph) << c.name << ", cell " << i;
            EXPECT_EQ(c.foregrounds[i], cell.foreground) << c.name << ", cell " << i;
            EXPECT_EQ(c.backgrounds[i], cell.background) << c.name << ", cell " << i;
        }
        // The cell after the last expected glyph must still be '.', so tags drew nothing of their
        // own.
        EXPECT_EQ(U'.', console.at(static_cast<int>(c.glyphs.size()), 0).glyph) << c.name;
    }
}

TEST(ConsoleMarkup, EscapedTextPrintsAsItIs)
{
    // Holds tags, an escaped brace and a malformed hex tag; after escape, print must show all of
    // them as bytes.
    const std::string text = "{red}HP{/} {{ {#zz}";
    // Two spare columns, so the trailing dots show that nothing was drawn past the text.
    kv::Console console = dottedConsole(static_cast<int>(text.size()) + 2, 1);
    console.print(0, 0, kv::Console::escape(text), white);
    EXPECT_EQ(text + "..\n", picture(console));
}

TEST(ConsoleWideGlyphs, WritingOverHalfAWideGlyphClearsTheOtherHalf)
{
    kv::Console console = dottedConsole(6, 1);
    // Three wide glyphs fill the six columns, each second column holding the continuation marker.
    console.print(0, 0, "\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", white);
    EXPECT_EQ(kv::WIDE_GLYPH_CONTINUATION, console.at(1, 0).glyph);
    // Writing over either half of a wide glyph turns the other half into a space: 'a' at column 1
    // clears column 0, and 'b' at column 4 clears column 5.
    console.print(1, 0, "a", white);
    console.print(4, 0, "b", white);
    EXPECT_EQ(" a日b \n", picture(console));
    // The new wide glyph covers columns 3 and 4; column 3 was the second half of the middle glyph,
    // so column 2 becomes a space, and 'b' is overwritten.
    console.print(3, 0, "\xE6\x97\xA5", white);
    EXPECT_EQ(" a 日 \n", picture(console)) << "a wide glyph over the second half of another";
    EXPECT_EQ(2, kv::Console::widthOf(U'日'));
    EXPECT_EQ(1, kv::Console::widthOf(U'─'));
    EXPECT_EQ(0, kv::Console::widthOf(U'\u0301'));
}

} // namespace
