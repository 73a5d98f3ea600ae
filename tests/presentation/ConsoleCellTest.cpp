// Console cells on a real window: any colour of glyph and background, no
// background, backgrounds blended by their opacity, lines and blocks that join
// across cells, and glyphs the font lacks; code page 437 and the cell tally.

#include "CellBatch.h"
#include "CellTally.h"
#include "Cp437.h"
#include "DisplaySupport.h"
#include "LogManager.h"
#include "SfmlCompat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using kv::ConsoleCell;
using kv::Rgb;
using kvtest::DisplayTest;
using kvtest::PixelBox;

namespace {

// The grid's cell in window pixels, a 2048 × 1536 picture over 320 columns and 96 rows: 6.4 pixels
// wide and 16 high, so most column edges fall inside a pixel.
constexpr float CELL_WIDTH = 2048.0f / 320.0f;
constexpr float CELL_HEIGHT = 1536.0f / 96.0f;

// Drops the alpha channel, so pixels are compared against the opaque colour read back from the
// window.
sf::Color sfColor(Rgb c) { return sf::Color(c.r, c.g, c.b); }

/// The pixels a console cell at (x, y) fills: its place in the grid.
PixelBox cellBox(int x, int y)
{
    // Column x starts at 6.4·x, so cell 12 spans 76.8 to 83.2; coveredPixels turns that span into
    // the whole pixels the checks look at.
    return kvtest::coveredPixels(CELL_WIDTH * static_cast<float>(x), CELL_HEIGHT * static_cast<float>(y), CELL_WIDTH,
                                 CELL_HEIGHT);
}

// Cells are placed by whole column and row, and the result of drawCell is handed back for the
// callers to ignore or check.
int putCell(int x, int y, char32_t glyph, Rgb foreground, Rgb background)
{
    return DisplayManager::instance().drawCell(kv::Vector(static_cast<float>(x), static_cast<float>(y)),
                                               ConsoleCell{glyph, foreground, background});
}

// Allows a few levels of rounding when a blended colour is read back from the window.
bool within(int a, int b, int levels) { return std::abs(a - b) <= levels; }

} // namespace

// The four cells sit four columns apart, so the columns between them can be checked for spill from
// a background or a glyph.
TEST_F(DisplayTest, ConsoleCellsPaintAnyColourOverAnyBackground)
{
    struct Case {
        Rgb foreground, background;
    };
    // Exactly four cases, matching the bounds of both loops below.
    const Case cases[] = {
        {Rgb(200, 100, 50), Rgb(12, 34, 56)},
        {Rgb(1, 2, 3), Rgb(250, 251, 252)},
        {Rgb(0, 0, 0), Rgb(0, 128, 255)},
        {Rgb(77, 200, 13), Rgb(0, 0, 0)},
    };
    // Cell i goes to column 10 + 4i on row 10, which is where cellBox looks for it afterwards.
    for (int i = 0; i < 4; ++i)
        putCell(10 + 4 * i, 10, U'#', cases[i].foreground, cases[i].background);
    const sf::Image frame = kvtest::readFrame();
    for (int i = 0; i < 4; ++i) {
        const PixelBox box = cellBox(10 + 4 * i, 10);
        // Only exact matches are counted, so blended edge pixels fall into neither count.
        const int inBackground = kvtest::countOf(frame, box, sfColor(cases[i].background));
        const int inForeground = kvtest::countOf(frame, box, sfColor(cases[i].foreground));
        EXPECT_GT(inForeground, 4) << "case " << i;
        // At least a third of the cell must be pure background; '#' covers the rest only in part.
        EXPECT_GT(inBackground, box.width() * box.height() / 3) << "case " << i;
        // Nothing outside the two colours but the glyph's smoothed edge, which lies between them.
        const int between = kvtest::countWhere(frame, box, [&](sf::Color c) {
            // Each channel may lie between the two colours, widened by one level on either side;
            // with foreground red 200 and background red 12, reds 11 to 201 pass.
            const auto inRange = [](int v, int a, int b) { return v >= std::min(a, b) - 1 && v <= std::max(a, b) + 1; };
            return inRange(c.r, cases[i].foreground.r, cases[i].background.r)
                   && inRange(c.g, cases[i].foreground.g, cases[i].background.g)
                   && inRange(c.b, cases[i].foreground.b, cases[i].background.b);
        });
        // Every pixel in the cell must pass, so no third colour appears anywhere inside it.
        EXPECT_EQ(box.width() * box.height(), between) << "case " << i;
    }
    // The cells between keep the window's black: a background fills its cell and no more,
    // and a bold glyph reaches at most a pixel or two beside it.
    EXPECT_EQ(0, kvtest::countLit(frame, cellBox(12, 10)));
    // The cell just below the first case must stay black too, so backgrounds do not reach
    // downward.
    EXPECT_EQ(0, kvtest::countLit(frame, cellBox(10, 11)));
}

TEST_F(DisplayTest, NoBackgroundLeavesWhatIsUnderAndOpacityBlendsOverIt)
{
    // Seven red backgrounds on row 30, columns 20 to 26, are drawn first; the cells after them
    // draw over some of these.
    const Rgb red(255, 0, 0), blue(0, 0, 255);
    for (int x = 20; x < 27; ++x)
        putCell(x, 30, U' ', Rgb(), red);
    // A space with no background draws nothing, so cell 20 must keep its red even with a white
    // foreground.
    putCell(20, 30, U' ', Rgb(255, 255, 255), Rgb::none());
    putCell(22, 30, U' ', Rgb(), blue.withAlpha(128));
    putCell(23, 30, U' ', Rgb(), blue.withAlpha(0));
    // Apart from the others: a bold glyph may reach a pixel or two into the cells beside it.
    putCell(25, 30, U'x', Rgb(0, 255, 0), Rgb::none());
    const sf::Image frame = kvtest::readFrame();
    const PixelBox left = cellBox(20, 30), glyph = cellBox(25, 30), blended = cellBox(22, 30);
    // Every pixel of cell 20 must still be exact red.
    EXPECT_EQ(left.width() * left.height(), kvtest::countOf(frame, left, sf::Color::Red));
    EXPECT_GT(kvtest::countOf(frame, glyph, sf::Color::Red), glyph.width() * glyph.height() / 3)
        << "a glyph with no background leaves the red around it";
    // Pixels that are mostly green and little red can only come from the glyph drawn over the red.
    EXPECT_GT(kvtest::countWhere(frame, glyph, [](sf::Color c) { return c.g > 128 && c.r < 128; }), 4);
    const sf::Color mixed = kvtest::sfml::pixelAt(frame, (blended.left + blended.right) / 2, blended.top + 2);
    EXPECT_TRUE(within(mixed.r, 127, 2) && mixed.g == 0 && within(mixed.b, 128, 2))
        << "half blue over red: " << int(mixed.r) << "," << int(mixed.g) << "," << int(mixed.b);
    EXPECT_EQ(blended.width() * blended.height(), kvtest::countOf(frame, blended, mixed));
    const PixelBox clear = cellBox(23, 30);
    EXPECT_EQ(clear.width() * clear.height(), kvtest::countOf(frame, clear, sf::Color::Red));
}

namespace {

/// How many separate shapes the lit pixels of a box make, pixels joining
/// their neighbours up, down, left and right; and how many are lit.
int shapesIn(const sf::Image &frame, PixelBox box, int &lit)
{
    // One flag per pixel of the box, row by row, marking pixels already counted in a shape.
    std::vector<char> seen(static_cast<std::size_t>(box.width() * box.height()), 0);
    const auto index = [&](int x, int y) {
        // Coordinates are window pixels, so the index is taken relative to the box's top-left
        // corner.
        return static_cast<std::size_t>((y - box.top) * box.width() + x - box.left);
    };
    const auto isLit = [&](int x, int y) {
        const sf::Color c = kvtest::sfml::pixelAt(frame, x, y);
        // A pixel counts as lit only above 128 in some channel, so faint smoothed edges neither
        // join two shapes nor add to the count.
        return c.r > 128 || c.g > 128 || c.b > 128;
    };
    lit = 0;
    int shapes = 0;
    for (int top = box.top; top < box.bottom; ++top)
        for (int left = box.left; left < box.right; ++left) {
            // Each unseen lit pixel starts a new shape; pixels already reached from an earlier one
            // are skipped.
            if (seen[index(left, top)] || !isLit(left, top))
                continue;
            ++shapes;
            // A flood fill with an explicit stack instead of recursion, so a large shape cannot
            // exhaust the call stack.
            std::vector<std::pair<int, int>> next{{left, top}};
            // Pixels are marked when pushed, not when popped, so each one enters the stack once
            // and lit counts it once.
            seen[index(left, top)] = 1;
            while (!next.empty()) {
                const auto [x, y] = next.back();
                next.pop_back();
                ++lit;
                const int around[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto &p : around)
                    if (box.contains(p[0], p[1]) && !seen[index(p[0], p[1])] && isLit(p[0], p[1])) {
                        seen[index(p[0], p[1])] = 1;
                        next.emplace_back(p[0], p[1]);
                    }
            }
        }
    return shapes;
}

} // namespace

TEST_F(DisplayTest, LinesAndBlocksJoinAcrossCellsAndFillThem)
{
    const Rgb white(255, 255, 255);
    // Frames of single, heavy and double lines across cells: one shape each
    // when their lines join, a double frame of two rooms an outer ring and two
    // inner ones.
    struct Frame {
        const char32_t *rows[3];
        int shapes;
    };
    // Three rows of four cells per frame; the rounded frame's fourth column is blank so its
    // three-wide frame stands alone.
    const Frame frames[] = {
        {{U"┌─┬┐", U"│ ││", U"└─┴┘"}, 1},
        {{U"┏━┳┓", U"┃ ┃┃", U"┗━┻┛"}, 1},
        {{U"╔═╦╗", U"║ ║║", U"╚═╩╝"}, 3},
        {{U"╭─╮ ", U"│ │ ", U"╰─╯ "}, 1},
    };
    // Frame f fills columns 10 + 6f to 13 + 6f on rows 40 to 42, leaving two empty columns between
    // frames.
    for (int f = 0; f < 4; ++f)
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                putCell(10 + column + 6 * f, 40 + row, frames[f].rows[row][column], white, Rgb::none());
    // Every block, left to right, on a row of its own; and full blocks side by side.
    for (int i = 0; i < 3; ++i)
        putCell(10 + i, 50, U'█', Rgb(0, 200, 0), Rgb::none());
    const sf::Image frame = kvtest::readFrame();
    for (int f = 0; f < 4; ++f) {
        // The box runs from the left edge of the frame's first column to the left edge of column
        // 14 + 6f, and from row 40 down to the top of row 43.
        const PixelBox area{cellBox(10 + 6 * f, 40).left, cellBox(0, 40).top, cellBox(14 + 6 * f, 40).left,
                            cellBox(0, 43).top};
        int lit = 0;
        EXPECT_EQ(frames[f].shapes, shapesIn(frame, area, lit)) << "frame " << f << ": its lines do not join";
        EXPECT_GT(lit, 40) << "frame " << f;
    }
    // Covers the three full blocks at columns 10 to 12 of row 50; any seam between cells would
    // leave pixels that are not pure green.
    const PixelBox blocks{cellBox(10, 50).left, cellBox(10, 50).top, cellBox(13, 50).left, cellBox(10, 51).top};
    EXPECT_EQ(blocks.width() * blocks.height(), kvtest::countOf(frame, blocks, sf::Color(0, 200, 0)))
        << "full blocks fill their cells without a seam";
    // The cell to the right and the cell below must stay dark, so the blocks do not overreach.
    EXPECT_EQ(0, kvtest::countLit(frame, cellBox(13, 50)));
    EXPECT_EQ(0, kvtest::countLit(frame, cellBox(10, 51)));
}

TEST_F(DisplayTest, AGlyphTheFontLacksShowsTheReplacementNamedOnceInTheLog)
{
    // The log is sent to the scratch folder, so the file read at the end holds only this test's
    // lines.
    kv::Settings settings;
    settings.logFolder = scratch.path();
    kv::LogManager &log = kv::LogManager::instance();
    log.useSettings(settings);
    ASSERT_EQ(0, log.start());
    log.setAutoFlush(true);
    const char32_t missing = 0x1f600; // an emoji: no monospaced font of text has it
    // The missing glyph is drawn in two frames, the first presented, so a warning repeated per
    // frame would appear twice in the log.
    for (int frame = 0; frame < 2; ++frame) {
        putCell(10, 20, missing, Rgb(255, 255, 0), Rgb(0, 0, 90));
        // U+FFFD drawn directly, with the same colours, as the picture the missing glyph must
        // match pixel for pixel.
        putCell(10, 22, U'\ufffd', Rgb(255, 255, 0), Rgb(0, 0, 90));
        // A second missing glyph, with no background, in the same frame; the log must still name
        // U+1F600 only once.
        putCell(14, 20, missing, Rgb(0, 255, 255), Rgb::none());
        if (frame == 0)
            DisplayManager::instance().present();
    }
    const sf::Image picture = kvtest::readFrame();
    // The log is stopped before its file is read.
    log.stop();
    const PixelBox shown = cellBox(10, 20), replacement = cellBox(10, 22);
    int differing = 0;
    // Compares cell (10, 20) with cell (10, 22) at the same offset within each cell.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            differing += kvtest::sfml::pixelAt(picture, shown.left + x, shown.top + y)
                         != kvtest::sfml::pixelAt(picture, replacement.left + x, replacement.top + y);
    EXPECT_EQ(0, differing);
    EXPECT_GT(kvtest::countOf(picture, shown, sf::Color(255, 255, 0)), 4);

    const std::string text = scratch.read(kv::LOG_FILE_NAME);
    const std::string line = "Warning: the font has no glyph for U+1F600: it shows as U+FFFD.";
    const std::size_t first = text.find(line);
    ASSERT_NE(std::string::npos, first) << text;
    // Searching again from one character past the first match finds any second copy of the line.
    EXPECT_EQ(std::string::npos, text.find(line, first + 1)) << "named once: " << text;
}

TEST(GlyphAtlasTest, TheDefaultFontHasEveryGlyphOfCodePage437AndLacksOthers)
{
    sf::Font font;
    ASSERT_TRUE(kv::sfml::openFont(font, std::string(KV_RUN_DIR) + "/kv-font.ttf"));
    // The render texture is only created, never drawn into; the test stops if it cannot be made.
    sf::RenderTexture context;
    ASSERT_TRUE(kvtest::sfml::makeRenderTexture(context, 16, 16));
    kv::GlyphAtlas atlas(font);
    std::string lacking;
    // Tile 0 is left out of the check; every other code page 437 tile must be in the default font.
    for (int tile = 1; tile < kv::CP437_TILES; ++tile)
        if (!atlas.fontHas(kv::cp437CodePointOf(tile)))
            lacking += std::to_string(tile) + " ";
    EXPECT_EQ("", lacking);
    for (char32_t code : {U'é', U'ÿ', U'€', U'→', U'♠', U'\ufffd'})
        EXPECT_TRUE(atlas.fontHas(code)) << static_cast<unsigned>(code);
    for (char32_t code : {char32_t(0x1f600), char32_t(0x4e00)})
        EXPECT_FALSE(atlas.fontHas(code)) << static_cast<unsigned>(code);
}

TEST(Cp437Test, OneTableReadBothWays)
{
    // Tile to code point and back must give the same tile for every tile from 1 upward.
    for (int tile = 1; tile < kv::CP437_TILES; ++tile)
        EXPECT_EQ(tile, kv::cp437TileOf(kv::cp437CodePointOf(tile))) << tile;
    EXPECT_EQ(0xc9, kv::cp437TileOf(U'╔'));
    EXPECT_EQ(0x03, kv::cp437TileOf(U'♥'));
    // A code point outside code page 437, and zero, both give −1.
    EXPECT_EQ(-1, kv::cp437TileOf(U'€'));
    EXPECT_EQ(-1, kv::cp437TileOf(0));
}

TEST(CellTallyTest, ConsoleCellsTallyTheirColoursAndNeverAsCharacters)
{
    kv::CellTally &tally = kv::CellTally::instance();
    // Resets the tally, runs one drawing call and returns the hash of only that call.
    const auto hashOf = [&](auto draw) {
        tally.reset();
        draw();
        return tally.getHash();
    };
    const std::uint32_t character = hashOf([&] { tally.add(1, 2, 'A', kv::Color::Red, 1.0f); });
    // Same place, glyph, scale and a red foreground as the character cell, yet the hashes must
    // differ.
    const std::uint32_t console = hashOf([&] { tally.add(1, 2, ConsoleCell{U'A', Rgb(255, 0, 0), Rgb()}, 1.0f); });
    const std::uint32_t otherBackground = hashOf([&] {
        tally.add(1, 2, ConsoleCell{U'A', Rgb(255, 0, 0), Rgb(0, 0, 1)}, 1.0f);
    });
    const std::uint32_t otherForeground = hashOf([&] {
        tally.add(1, 2, ConsoleCell{U'A', Rgb(255, 0, 1), Rgb()}, 1.0f);
    });
    EXPECT_NE(character, console);
    EXPECT_NE(console, otherBackground);
    EXPECT_NE(console, otherForeground);
    EXPECT_NE(otherBackground, otherForeground);
}

TEST_F(DisplayTest, ConsoleCellsPaintAlikeBatchedOrCellByCell)
{
    // A drawChar at (12, 10) goes over the console cell already there, and a missing glyph sits at
    // (12, 11), so both kinds of cell and the fallback appear in one frame.
    const auto drawCells = [] {
        putCell(10, 10, U'A', Rgb(200, 30, 60), Rgb(10, 90, 10));
        putCell(11, 10, U'╬', Rgb(255, 255, 0), Rgb::none());
        putCell(12, 10, U'▒', Rgb(0, 200, 255), Rgb(90, 0, 0));
        DisplayManager::instance().drawChar(kv::Vector(12, 10), 'x', kv::Color::Magenta);
        putCell(13, 10, U'é', Rgb(255, 255, 255), Rgb(0, 0, 255, 120));
        putCell(12, 11, U'\U0001f600', Rgb(255, 128, 0), Rgb(30, 30, 30));
    };
    // Columns 9 to 14 and rows 9 to 12: the drawn cells with one empty cell around them.
    const PixelBox area{cellBox(9, 9).left, cellBox(9, 9).top, cellBox(15, 13).left, cellBox(15, 13).top};
    drawCells();
    const sf::Image batched = kvtest::readFrame();
    // Presenting ends the batched frame before the same cells are drawn again one by one.
    DisplayManager::instance().present();
    DisplayManager::instance().setBatching(false);
    // The window is cleared so the second drawing does not start over the first.
    kvtest::clearWindow();
    drawCells();
    const sf::Image cellByCell = kvtest::readFrame();
    // Batching is turned back on for the tests that follow.
    DisplayManager::instance().setBatching(true);
    EXPECT_GT(kvtest::countLit(batched, area), 200);
    EXPECT_TRUE(kvtest::samePixels(batched, cellByCell, area));
}
