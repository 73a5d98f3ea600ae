// A console's cells: colours blended, cells set, filled and blitted, frames drawn.

#include "ConsolePicture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using kvtest::dottedConsole;
using kvtest::picture;

const kv::Rgb white(255, 255, 255);
const kv::Rgb blue(0, 0, 255);

// One blend check: the colour under, the colour laid over it by the given mode, and the colour
// expected; the name goes into the failure message.
struct BlendCase {
    const char *name;
    kv::Rgb under;
    kv::Rgb over;
    kv::Blend how;
    kv::Rgb made;
};

// Replace returns the over colour whatever lies under, none included. Alpha mixes by the over
// colour's opacity: red at alpha 128 over opaque blue gives red 255*128/255 = 128 and blue
// 255*127/255 = 127. Half white over half black gives alpha 128 + 128*127/255 ≈ 192 and each
// channel 255*128/192 ≈ 170. An under colour of none, or an over colour at alpha 0, leaves the
// other colour as it is.
const BlendCase blendCases[] = {
    {"replace takes opacity and all", kv::Rgb(1, 2, 3), kv::Rgb(9, 8, 7, 10), kv::Blend::Replace, kv::Rgb(9, 8, 7, 10)},
    {"replace with no background", kv::Rgb(1, 2, 3), kv::Rgb::none(), kv::Blend::Replace, kv::Rgb::none()},
    {"opaque covers", kv::Rgb(1, 2, 3), kv::Rgb(9, 8, 7), kv::Blend::Alpha, kv::Rgb(9, 8, 7)},
    {"half over opaque", blue, kv::Rgb(255, 0, 0, 128), kv::Blend::Alpha, kv::Rgb(128, 0, 127)},
    {"over no background stays as it is", kv::Rgb::none(), kv::Rgb(255, 0, 0, 128), kv::Blend::Alpha,
     kv::Rgb(255, 0, 0, 128)},
    {"invisible changes nothing", kv::Rgb(5, 6, 7, 200), kv::Rgb(255, 0, 0, 0), kv::Blend::Alpha,
     kv::Rgb(5, 6, 7, 200)},
    {"half over half", kv::Rgb(0, 0, 0, 128), kv::Rgb(255, 255, 255, 128), kv::Blend::Alpha,
     kv::Rgb(170, 170, 170, 192)},
};

TEST(ConsoleBlend, ReplacesOrLaysOver)
{
    for (const BlendCase &c : blendCases) {
        const kv::Rgb made = kv::blend(c.under, c.over, c.how);
        // The channels are cast to int so the message shows them as numbers.
        EXPECT_EQ(c.made, made) << c.name << ": " << int(made.r) << "," << int(made.g) << "," << int(made.b) << ","
                                << int(made.a);
    }
}

TEST(ConsoleCells, AlphaKeepsTheGlyphUnderASpaceSeenThrough)
{
    kv::Console console(4, 1);
    // Every cell starts as 'x', white on opaque blue, so each write below has a glyph and a
    // background to blend with.
    console.clear(kv::ConsoleCell{U'x', white, blue});
    // The space's background is black at alpha 128, so the 'x' stays and both of its colours
    // darken: white 255 becomes 127, blue 255 becomes 127.
    console.set(0, 0, kv::ConsoleCell{U' ', white, kv::Rgb(0, 0, 0, 128)}, kv::Blend::Alpha);
    EXPECT_EQ((kv::ConsoleCell{U'x', kv::Rgb(127, 127, 127), kv::Rgb(0, 0, 127)}), console.at(0, 0))
        << "a half-black sheet over the glyph and its background";
    // With no background, the glyph and foreground are taken but the cell keeps its blue.
    console.set(1, 0, kv::ConsoleCell{U'y', kv::Rgb(255, 0, 0), kv::Rgb::none()}, kv::Blend::Alpha);
    EXPECT_EQ((kv::ConsoleCell{U'y', kv::Rgb(255, 0, 0), blue}), console.at(1, 0));
    console.set(2, 0, kv::ConsoleCell{U' ', white, kv::Rgb(0, 80, 0)}, kv::Blend::Alpha);
    EXPECT_EQ((kv::ConsoleCell{U' ', white, kv::Rgb(0, 80, 0)}), console.at(2, 0)) << "an opaque space covers";
    // With no mode given the cell is replaced outright, so its background becomes none as well.
    console.set(3, 0, kv::ConsoleCell{U'z', white, kv::Rgb::none()});
    EXPECT_EQ((kv::ConsoleCell{U'z', white, kv::Rgb::none()}), console.at(3, 0)) << "replace";
    // Columns 4 and -1 lie outside a four-column console; the picture below shows that these
    // writes change nothing.
    console.set(4, 0, kv::ConsoleCell{U'!'});
    console.set(-1, 0, kv::ConsoleCell{U'!'});
    EXPECT_EQ("xy z\n", picture(console));
    EXPECT_EQ(kv::Rgb::none(), console.at(4, 0).background) << "outside: a space with no background";
}

TEST(ConsoleCells, FillsTheBoxClipped)
{
    kv::Console console = dottedConsole(5, 3);
    // Boxes are x, y, width, height. This one starts left of the console and runs past the bottom,
    // so only columns 0 and 1 of rows 1 and 2 take the '#'.
    console.fill(kv::CellRect{-1, 1, 3, 5}, kv::ConsoleCell{U'#'});
    // A wide glyph at column 2 covers column 3; column 4 would need a column 5, so it keeps its
    // dot.
    console.fill(kv::CellRect{2, 0, INT_MAX, 1}, kv::ConsoleCell{U'\u65E5'});
    // A box at INT_MAX and a box of negative width both draw nothing.
    console.fill(kv::CellRect{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, kv::ConsoleCell{U'!'});
    console.fill(kv::CellRect{0, 0, -2, 3}, kv::ConsoleCell{U'!'});
    EXPECT_EQ("..日.\n##...\n##...\n", picture(console)) << "a wide glyph every second column, none half out";
    // Clearing with a wide glyph fills columns in pairs; the fifth column has no room for a second
    // half and is left a space.
    console.clear(kv::ConsoleCell{U'\u65E5'});
    EXPECT_EQ("日日 \n日日 \n日日 \n", picture(console));
}

TEST(ConsoleBlit, CopiesTheBoxOverWhatIsThereClipped)
{
    // The source is 'a' at (0,0) and 'b' at (2,1) over spaces with no background, so a blit that
    // lays over shows only the two letters and leaves the dots elsewhere.
    kv::Console source(3, 2);
    source.clear(kv::ConsoleCell{U' ', white, kv::Rgb::none()});
    source.set(0, 0, kv::ConsoleCell{U'a', white, kv::Rgb::none()});
    source.set(2, 1, kv::ConsoleCell{U'b'});

    struct BlitCase {
        const char *name;
        kv::CellRect from;
        int x;
        int y;
        const char *shown;
    };
    // A source cell at (sx, sy) lands at (x + sx - from.x, y + sy - from.y). At (-2, -1) only 'b'
    // lands inside, at (0,0). The box from (-1,-1) is cut to the source but keeps its offset, so
    // source (0,0) lands at (1,1), the same as the whole box placed at (1,1). A destination at
    // INT_MAX, INT_MIN draws nothing.
    const BlitCase cases[] = {
        {"whole", {0, 0, 3, 2}, 1, 1, ".....\n.a...\n...b.\n"},
        {"clipped at the top left", {0, 0, 3, 2}, -2, -1, "b....\n.....\n.....\n"},
        {"clipped at the bottom right", {0, 0, 3, 2}, 4, 2, ".....\n.....\n....a\n"},
        {"a box reaching out of the source", {-1, -1, INT_MAX, INT_MAX}, 0, 0, ".....\n.a...\n...b.\n"},
        {"an empty box", {0, 0, 0, 2}, 0, 0, ".....\n.....\n.....\n"},
        {"far away", {0, 0, 3, 2}, INT_MAX, INT_MIN, ".....\n.....\n.....\n"},
    };
    for (const BlitCase &c : cases) {
        kv::Console console = dottedConsole(5, 3);
        console.blit(source, c.from, c.x, c.y);
        EXPECT_EQ(c.shown, picture(console)) << c.name;
    }

    kv::Console console = dottedConsole(5, 3);
    // Replace copies each cell of the box, so the spaces and their missing backgrounds cover the
    // dots.
    console.blit(source, kv::CellRect{0, 0, 3, 2}, 0, 0, kv::Blend::Replace);
    EXPECT_EQ("a  ..\n  b..\n.....\n", picture(console)) << "replace copies the spaces too";
    EXPECT_EQ(kv::Rgb::none(), console.at(1, 0).background);
}

TEST(ConsoleBlit, OntoItselfOverlapping)
{
    kv::Console console = dottedConsole(5, 1);
    console.print(0, 0, "abc", white);
    // The box overlaps its own destination; the result matches copying from cells read before any
    // were written, giving "aabc", whereas reading each cell after its left neighbour had been
    // written would repeat the 'a'.
    console.blit(console, kv::CellRect{0, 0, 3, 1}, 1, 0);
    EXPECT_EQ("aabc.\n", picture(console));
}

// One frame check on a six by four console of dots: the box, the line style, the title passed to
// drawFrame and the picture expected.
struct FrameCase {
    const char *name;
    kv::CellRect box;
    kv::FrameLines lines;
    const char *title;
    const char *shown;
};

// The inside is left as it was. A title sits in the top line between the corners, with a space
// each side when there is room, centred with the odd column on the right: " a " in four inner
// columns leaves one line cell after it. It is cut to the inner width, markup is read, and only
// its first line is used. A box one row tall draws a horizontal line, one column wide a vertical
// line, and one cell a single horizontal; a box with no size draws nothing.
const FrameCase frameCases[] = {
    {"single, the inside left", {1, 1, 4, 3}, kv::FrameLines::Single, "", "......\n.┌──┐.\n.│..│.\n.└──┘.\n"},
    {"double with a title", {0, 0, 6, 2}, kv::FrameLines::Double, "Hi", "╔ Hi ╗\n╚════╝\n......\n......\n"},
    {"a title cut to fit", {0, 0, 5, 2}, kv::FrameLines::Single, "Hello", "┌Hel┐.\n└───┘.\n......\n......\n"},
    {"a title centred, markup read",
     {0, 0, 6, 2},
     kv::FrameLines::Single,
     "{red}a{/}",
     "┌ a ─┐\n└────┘\n......\n......\n"},
    {"a title's first line only", {0, 0, 6, 2}, kv::FrameLines::Single, "ab\ncd", "┌ ab ┐\n└────┘\n......\n......\n"},
    {"a wide title glyph that does not fit",
     {0, 0, 4, 2},
     kv::FrameLines::Single,
     "\xE6\x97\xA5\xE6\x9C\xAC",
     "┌日┐..\n└──┘..\n......\n......\n"},
    {"no room for a title", {0, 0, 2, 2}, kv::FrameLines::Single, "Hi", "┌┐....\n└┘....\n......\n......\n"},
    {"one row tall", {1, 1, 4, 1}, kv::FrameLines::Single, "Hi", "......\n.────.\n......\n......\n"},
    {"one column wide", {1, 1, 1, 3}, kv::FrameLines::Double, "", "......\n.║....\n.║....\n.║....\n"},
    {"one cell", {2, 2, 1, 1}, kv::FrameLines::Single, "", "......\n......\n..─...\n......\n"},
    {"no size", {1, 1, 0, 3}, kv::FrameLines::Single, "Hi", "......\n......\n......\n......\n"},
    {"negative size", {3, 3, -2, -2}, kv::FrameLines::Single, "", "......\n......\n......\n......\n"},
    {"off the top left", {-1, -1, 4, 3}, kv::FrameLines::Single, "", "..│...\n──┘...\n......\n......\n"},
    {"off the bottom right", {4, 2, 4, 3}, kv::FrameLines::Single, "", "......\n......\n....┌─\n....│.\n"},
    {"as large as int allows",
     {0, 0, INT_MAX, INT_MAX},
     kv::FrameLines::Single,
     "Hi",
     "┌─────\n│.....\n│.....\n│.....\n"},
};

TEST(ConsoleFrame, DrawsLinesCornersAndATitleClipped)
{
    for (const FrameCase &c : frameCases) {
        kv::Console console = dottedConsole(6, 4);
        console.drawFrame(c.box, c.lines, white, kv::Rgb::none(), c.title);
        EXPECT_EQ(c.shown, picture(console)) << c.name;
    }
}

TEST(ConsoleFrame, LinesTakeTheColoursGiven)
{
    kv::Console console(3, 3);
    console.clear(kv::ConsoleCell{U'.', white, blue});
    // No background is passed, so the cells keep their blue and only the glyph and foreground
    // change.
    console.drawFrame(kv::CellRect{0, 0, 3, 3}, kv::FrameLines::Single, kv::Rgb(1, 2, 3));
    EXPECT_EQ((kv::ConsoleCell{U'┌', kv::Rgb(1, 2, 3), blue}), console.at(0, 0)) << "no background keeps the cell's";
    EXPECT_EQ((kv::ConsoleCell{U'.', white, blue}), console.at(1, 1));
    // A background that is passed replaces the cell's own.
    console.drawFrame(kv::CellRect{0, 0, 3, 3}, kv::FrameLines::Single, kv::Rgb(1, 2, 3), kv::Rgb(9, 9, 9));
    EXPECT_EQ(kv::Rgb(9, 9, 9), console.at(2, 2).background);
}

} // namespace
