// Many-coloured sprite files: what loads, each cell's glyph and colours, what
// each bad file says, that plain files load as they always did, and the
// colours a window shows.

#include "DisplaySupport.h"
#include "Frame.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "Sprite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using kv::ConsoleCell;
using kv::ResourceManager;
using kv::Rgb;
using kvtest::Captured;
using kvtest::DisplayTest;

namespace {

/// Two frames of 3 × 2: box drawing and blocks, a colour layer of named and
/// arbitrary colours, a background layer with "no background", and a second
/// frame with no layers at all.
const std::string TWO_FRAMES = "kv-sprite colours\n"
                               "frames 2\n"
                               "width 3\n"
                               "height 2\n"
                               "slowdown 4\n"
                               "colour #12ab9F\n"
                               "palette\n"
                               "r red\n"
                               "o #ff8000\n"
                               "# #010203\n"
                               ". none\n"
                               "frame\n"
                               "╔═╗\n"
                               "█▒ \n"
                               "colours\n"
                               "ro#\n"
                               " r.\n"
                               "background\n"
                               "..o\n"
                               "#  \n"
                               "frame\n"
                               "abc\n"
                               "déf\n";

std::string logContent()
{
    std::ifstream in(kv::LOG_FILE_NAME, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct LoadResult {
    int result = 0;
    Captured output;
};

class ManyColouredFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, kv::LogManager::instance().start());
        kv::LogManager::instance().setAutoFlush(true);
    }
    void TearDown() override
    {
        ResourceManager::instance().stop();
        kv::LogManager::instance().stop();
    }

    /// Writes the file and loads it; what the load says on the standard error
    /// stream must reach the log too.
    LoadResult load(const std::string &file, const std::string &content, const std::string &label)
    {
        scratch.write(file, content);
        LoadResult loaded;
        const std::size_t logged = logContent().size();
        loaded.output = kvtest::capture([&] { loaded.result = ResourceManager::instance().loadSprite(file, label); });
        EXPECT_EQ(loaded.output.err, logContent().substr(logged)) << "the log's lines of loading " << file;
        return loaded;
    }

    kvtest::ScratchDir scratch;
};

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string withWindowsLineEnds(const std::string &text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

} // namespace

TEST_F(ManyColouredFileTest, EveryCellHasItsGlyphAndColours)
{
    const LoadResult loaded = load("two.txt", TWO_FRAMES, "two");
    ASSERT_EQ(0, loaded.result) << loaded.output.err;
    EXPECT_EQ("OPEN FILE\n", loaded.output.out);
    EXPECT_EQ("", loaded.output.err);

    const kv::Sprite *sprite = ResourceManager::instance().getSprite("two");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(2, sprite->getFrameCount());
    EXPECT_EQ(3, sprite->getWidth());
    EXPECT_EQ(2, sprite->getHeight());
    EXPECT_EQ(4, sprite->getSlowdown());
    EXPECT_EQ(kv::Color::White, sprite->getColor()) << "a colour of no name";

    const Rgb black(0, 0, 0);
    const Rgb teal(0x12, 0xab, 0x9f);
    const Rgb red(255, 0, 0);
    const Rgb orange(255, 0x80, 0);
    const Rgb odd(1, 2, 3);
    const kv::Frame first = sprite->getFrame(0);
    ASSERT_TRUE(first.hasColours());
    const std::vector<ConsoleCell> expected = {
        {U'╔', red, Rgb::none()}, {U'═', orange, Rgb::none()}, {U'╗', odd, orange},
        {U'█', teal, odd},        {U'▒', red, black},          {U' ', Rgb::none(), black},
    };
    EXPECT_EQ(expected, first.getCells());
    EXPECT_EQ(U'╗', first.getGlyph(2, 0));
    EXPECT_EQ(odd, first.getForeground(2, 0));
    EXPECT_EQ(orange, first.getBackground(2, 0));
    EXPECT_TRUE(first.getBackground(0, 0).isNone());
    EXPECT_EQ("╔═╗█▒ ", first.getCharacters()) << "the glyphs in UTF-8";
    EXPECT_EQ(ConsoleCell(), first.getCell(3, 0)) << "beyond the frame, a blank cell";
    EXPECT_EQ(ConsoleCell(), first.getCell(0, -1));

    const kv::Frame second = sprite->getFrame(1);
    ASSERT_TRUE(second.hasColours());
    EXPECT_EQ("abcdéf", second.getCharacters());
    EXPECT_EQ(U'é', second.getGlyph(1, 1));
    for (const ConsoleCell &cell : second.getCells()) {
        EXPECT_EQ(teal, cell.foreground) << "a frame without layers is in the header's colour";
        EXPECT_EQ(black, cell.background) << "on opaque black, as plain sprites are";
    }
}

TEST_F(ManyColouredFileTest, WhatElseLoads)
{
    struct Case {
        const char *name;
        std::string content;
    };
    const Case cases[] = {
        {"Windows line ends", withWindowsLineEnds(TWO_FRAMES)},
        {"no line feed after the last row", TWO_FRAMES.substr(0, TWO_FRAMES.size() - 1)},
        {"a byte order mark first", "\xEF\xBB\xBF" + TWO_FRAMES},
        {"a layer after the last frame", TWO_FRAMES + "colours\nrrr\nooo\n"},
        {"background before colours", replaced(TWO_FRAMES, "colours\nro#\n r.\nbackground\n..o\n#  \n",
                                               "background\n..o\n#  \ncolours\nro#\n r.\n")},
        {"hex in capitals", replaced(TWO_FRAMES, "#ff8000", "#FF8000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult loaded = load("sprite.txt", c.content, c.name);
        ASSERT_EQ(0, loaded.result) << loaded.output.err;
        const kv::Sprite *sprite = ResourceManager::instance().getSprite(c.name);
        ASSERT_NE(nullptr, sprite);
        EXPECT_EQ(U'╗', sprite->getFrame(0).getGlyph(2, 0));
        EXPECT_EQ(Rgb(1, 2, 3), sprite->getFrame(0).getForeground(2, 0));
        EXPECT_EQ(Rgb(255, 0x80, 0), sprite->getFrame(0).getBackground(2, 0));
    }
    const LoadResult named = load("named.txt", replaced(TWO_FRAMES, "colour #12ab9F", "colour cyan"), "named");
    ASSERT_EQ(0, named.result);
    EXPECT_EQ(kv::Color::Cyan, ResourceManager::instance().getSprite("named")->getColor());
    EXPECT_EQ(Rgb(0, 255, 255), ResourceManager::instance().getSprite("named")->getFrame(1).getForeground(0, 0));
}

TEST_F(ManyColouredFileTest, EachFaultNamesTheFileAndTheLine)
{
    struct Case {
        const char *name;
        std::string content;
        const char *message;
        int line;
    };
    const std::string header = "kv-sprite colours\nframes 1\nwidth 2\nheight 1\nslowdown 0\ncolour white\n";
    const std::string palette = "palette\nr red\n. none\n";
    const std::string good = header + palette + "frame\nab\n";
    const Case cases[] = {
        {"only the mark", "kv-sprite colours\n", "Invalid frame count", 2},
        {"frames 0", replaced(good, "frames 1", "frames 0"), "Invalid frame count", 2},
        {"frames -1", replaced(good, "frames 1", "frames -1"), "Invalid frame count", 2},
        {"frames without a number", replaced(good, "frames 1", "frames"), "Invalid frame count", 2},
        {"frames then a word", replaced(good, "frames 1", "frames 1 x"), "Invalid frame count", 2},
        {"a bare number for frames", replaced(good, "frames 1", "1"), "Invalid frame count", 2},
        {"width 0", replaced(good, "width 2", "width 0"), "Invalid width", 3},
        {"height with two spaces", replaced(good, "height 1", "height  1"), "Invalid height", 4},
        {"too large", replaced(good, "height 1", "height 99999999999"), "Sprite too large", 4},
        {"frames beyond int", replaced(good, "frames 1", "frames 99999999999"), "Sprite too large", 4},
        {"slowdown missing", "kv-sprite colours\nframes 1\nwidth 2\nheight 1\n", "Invalid slowdown value", 5},
        {"colour missing", header.substr(0, header.find("colour white")), "Missing color value", 6},
        {"colour misspelt", replaced(good, "colour white", "color white"), "Invalid color", 6},
        {"colour none", replaced(good, "colour white", "colour none"), "Invalid color", 6},
        {"colour of five digits", replaced(good, "colour white", "colour #12345"), "Invalid color", 6},
        {"colour not hex", replaced(good, "colour white", "colour #12345g"), "Invalid color", 6},
        {"no palette line", header + "frame\nab\n", "Missing palette", 7},
        {"a palette entry of two letters", replaced(good, "r red", "rr red"), "Invalid palette entry", 8},
        {"a palette entry without a colour", replaced(good, "r red", "r"), "Invalid palette entry", 8},
        {"a space as a letter", replaced(good, "r red", "  red"), "Invalid palette entry", 8},
        {"a palette colour unknown", replaced(good, "r red", "r orange"), "Invalid color", 8},
        {"a palette colour of seven digits", replaced(good, "r red", "r #1234567"), "Invalid color", 8},
        {"a palette letter repeated", replaced(good, ". none", "r #ff0000"), "Palette letter repeated", 9},
        {"no frame at all", header + palette, "Missing frame", 10},
        {"an empty line before the frame", replaced(good, "frame\n", "\nframe\n"), "Invalid palette entry", 10},
        {"a frame row short", replaced(good, "ab\n", "a\n"), "Missing or malformed frame rows", 11},
        {"a frame row long", replaced(good, "ab\n", "abc\n"), "Missing or malformed frame rows", 11},
        {"a frame row missing", header + palette + "frame\n", "Missing or malformed frame rows", 11},
        {"two bytes of one glyph count once", replaced(good, "ab\n", "é\n"), "Missing or malformed frame rows", 11},
        {"a stray continuation byte", replaced(good, "ab\n", "a\x80\n"), "Invalid UTF-8", 11},
        {"a glyph cut short", replaced(good, "ab\n", "a\xE2\x95\n"), "Invalid UTF-8", 11},
        {"an overlong slash", replaced(good, "ab\n", "a\xC0\xAF\n"), "Invalid UTF-8", 11},
        {"a surrogate", replaced(good, "ab\n", "a\xED\xA0\x80\n"), "Invalid UTF-8", 11},
        {"beyond U+10FFFF", replaced(good, "ab\n", "a\xF4\x90\x80\x80\n"), "Invalid UTF-8", 11},
        {"a tab", replaced(good, "ab\n", "a\t\n"), "Control character in a frame row", 11},
        {"a colour row short", good + "colours\nr\n", "Missing or malformed colour layer rows", 13},
        {"a colour row missing", good + "colours\n", "Missing or malformed colour layer rows", 13},
        {"a background row long", good + "background\n...\n", "Missing or malformed background layer rows", 13},
        {"a letter not in the palette", good + "colours\nrx\n", "Letter not in the palette", 13},
        {"a glyph as a letter", good + "colours\n█\n", "Missing or malformed colour layer rows", 13},
        {"a byte beyond ASCII as a letter", good + "colours\nr\xE9\n", "Letter not in the palette", 13},
        {"a layer twice", good + "colours\nrr\ncolours\nrr\n", "Layer given twice for one frame", 14},
        {"an empty line after the last frame", good + "\n", "Lines after the last frame", 12},
        {"another frame after the last", good + "frame\nab\n", "Lines after the last frame", 12},
        {"a frame missing", replaced(good, "frames 1", "frames 2"), "Missing frame", 12},
        {"something else between frames", replaced(good, "frames 1", "frames 2") + "colour\nab\n", "Missing frame", 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult loaded = load("bad.txt", c.content, c.name);
        EXPECT_EQ(-1, loaded.result);
        EXPECT_EQ("OPEN FILE\n", loaded.output.out);
        EXPECT_EQ("Error: " + std::string(c.message) + " in file bad.txt, line " + std::to_string(c.line) + "\n",
                  loaded.output.err);
        EXPECT_EQ(0, ResourceManager::instance().getSpriteCount());
    }
}

TEST_F(ManyColouredFileTest, PlainFilesLoadAsBefore)
{
    // Bytes beyond ASCII in a plain file are characters of their own, a byte
    // a cell, as they always were; and a first line that only looks like the
    // mark is a frame count that is no number.
    const LoadResult plain = load("plain.txt", "2\n2\n1\n3\nred\n\xC3\xA9\nab\n", "plain");
    ASSERT_EQ(0, plain.result) << plain.output.err;
    const kv::Sprite *sprite = ResourceManager::instance().getSprite("plain");
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(kv::Color::Red, sprite->getColor());
    for (int f = 0; f < 2; ++f) {
        const kv::Frame frame = sprite->getFrame(f);
        EXPECT_FALSE(frame.hasColours());
        EXPECT_TRUE(frame.getCells().empty());
        EXPECT_EQ(2, frame.getWidth());
        EXPECT_EQ(1, frame.getHeight());
    }
    EXPECT_EQ("\xC3\xA9", sprite->getFrame(0).getCharacters());
    EXPECT_EQ("ab", sprite->getFrame(1).getCharacters());
    EXPECT_EQ(char32_t(0xC3), sprite->getFrame(0).getGlyph(0, 0)) << "a byte, not a code point";
    EXPECT_EQ(U'b', sprite->getFrame(1).getGlyph(1, 0));

    for (const char *lookalike : {"kv-sprite colors", "kv-sprite colours ", " kv-sprite colours", "kv-sprite"}) {
        SCOPED_TRACE(lookalike);
        const LoadResult loaded = load("look.txt", std::string(lookalike) + "\n" + TWO_FRAMES.substr(18), lookalike);
        EXPECT_EQ(-1, loaded.result);
        EXPECT_EQ("Error: Invalid frame count in file look.txt\n", loaded.output.err);
    }
}

TEST_F(ManyColouredFileTest, TheExampleTorchLoads)
{
    const std::string torch = std::string(KV_SOURCE_DIR) + "/examples/sprites/torch.txt";
    int result = -1;
    const Captured output = kvtest::capture([&] { result = ResourceManager::instance().loadSprite(torch, "torch"); });
    ASSERT_EQ(0, result) << output.err;
    const kv::Sprite *sprite = ResourceManager::instance().getSprite("torch");
    ASSERT_NE(nullptr, sprite);
    EXPECT_GE(sprite->getFrameCount(), 2);
    std::set<std::uint32_t> colours;
    for (int f = 0; f < sprite->getFrameCount(); ++f)
        for (const ConsoleCell &cell : sprite->getFrame(f).getCells())
            for (const Rgb &colour : {cell.foreground, cell.background})
                if (!colour.isNone())
                    colours.insert(colour.packed());
    EXPECT_GE(colours.size(), 10u);
}

TEST(ManyColouredFrameTest, SpritesKeepPlainAndColouredFramesApart)
{
    // Frames of the same shape follow each other in one run of storage; a
    // coloured frame between plain ones must not be read as characters.
    const std::vector<ConsoleCell> cells = {{U'♥', Rgb(200, 10, 30), Rgb::none()}, {U'x', Rgb(1, 2, 3), Rgb(4, 5, 6)}};
    kv::Sprite sprite(4);
    sprite.addFrame(kv::Frame(2, 1, "ab"));
    sprite.addFrame(kv::Frame(2, 1, cells));
    sprite.addFrame(kv::Frame(2, 1, cells));
    sprite.addFrame(kv::Frame(2, 1, "cd"));
    ASSERT_EQ(4, sprite.getFrameCount());
    EXPECT_FALSE(sprite.getFrame(0).hasColours());
    EXPECT_EQ("ab", sprite.getFrame(0).getCharacters());
    for (int f : {1, 2}) {
        EXPECT_TRUE(sprite.getFrame(f).hasColours());
        EXPECT_EQ(cells, sprite.getFrame(f).getCells());
        EXPECT_EQ("♥x", sprite.getFrame(f).getCharacters());
    }
    EXPECT_EQ("cd", sprite.getFrame(3).getCharacters());

    const kv::Frame strange(1, 1, std::vector<ConsoleCell>{{char32_t(0xD800), Rgb(), Rgb()}});
    EXPECT_EQ("\xEF\xBF\xBD", strange.getCharacters()) << "no code point shows as U+FFFD";
    const kv::Frame shortOfCells(2, 2, std::vector<ConsoleCell>(1));
    EXPECT_TRUE(shortOfCells.hasColours());
    EXPECT_EQ(ConsoleCell(), shortOfCells.getCell(1, 1));
}

namespace {

/// True when some pixel of the box is lit and every lit one is a shade of
/// the colour, one of the eight named ones: its channels that are 0 stay 0
/// and those that are 255 stay equal (glyph edges are blended with black).
::testing::AssertionResult showsOnly(const sf::Image &image, kvtest::PixelBox box, sf::Color colour)
{
    const int lit = kvtest::countLit(image, box);
    const int foreign = kvtest::countWhere(image, box, [colour](sf::Color c) {
        const int channels[3] = {c.r, c.g, c.b};
        const bool on[3] = {colour.r == 255, colour.g == 255, colour.b == 255};
        int shade = -1;
        for (int k = 0; k < 3; ++k) {
            if (!on[k] && channels[k] != 0)
                return true;
            if (on[k] && shade >= 0 && channels[k] != shade)
                return true;
            if (on[k])
                shade = channels[k];
        }
        return false;
    });
    if (lit > 0 && foreign == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << lit << " pixels lit, " << foreign << " of another colour";
}

} // namespace

TEST_F(DisplayTest, ColouredCellsShowTheirColoursWhereAPlainFrameWould)
{
    // Named colours' exact values only: the picture is the same whether the
    // display draws any colour or the nearest of the eight.
    scratch.write("lights.txt", "kv-sprite colours\nframes 2\nwidth 5\nheight 1\nslowdown 0\ncolour magenta\n"
                                "palette\nr #ff0000\ng green\nb #0000ff\ny yellow\n"
                                "frame\nXXXXX\ncolours\nrgb y\n"
                                "frame\nXXXXX\n");
    ResourceManager &resources = ResourceManager::instance();
    kvtest::capture([&] { ASSERT_EQ(0, resources.loadSprite("lights.txt", "lights")); });
    const kv::Sprite *sprite = resources.getSprite("lights");
    ASSERT_NE(nullptr, sprite);

    ASSERT_EQ(0, sprite->draw(0, kv::Vector(10, 10)));
    const sf::Image image = kvtest::readFrame();
    auto middleOf = [](int column, int row) {
        return kvtest::cellMiddle(static_cast<float>(column), static_cast<float>(row), 1.0f);
    };
    EXPECT_TRUE(showsOnly(image, middleOf(8, 10), sf::Color::Red));
    EXPECT_TRUE(showsOnly(image, middleOf(9, 10), sf::Color::Green));
    EXPECT_TRUE(showsOnly(image, middleOf(10, 10), sf::Color::Blue));
    EXPECT_TRUE(showsOnly(image, middleOf(11, 10), sf::Color::Magenta)) << "a space in the layer: the header's colour";
    EXPECT_TRUE(showsOnly(image, middleOf(12, 10), sf::Color::Yellow));
    for (int column : {7, 13})
        EXPECT_EQ(0, kvtest::countLit(image, middleOf(column, 10))) << "column " << column;
    for (int row : {9, 11})
        EXPECT_EQ(0, kvtest::countLit(image, middleOf(10, row))) << "row " << row;

    kvtest::clearWindow();
    ASSERT_EQ(0, sprite->draw(1, kv::Vector(10, 10)));
    const sf::Image plain = kvtest::readFrame();
    for (int column = 8; column <= 12; ++column)
        EXPECT_TRUE(showsOnly(plain, middleOf(column, 10), sf::Color::Magenta)) << "column " << column;
}
