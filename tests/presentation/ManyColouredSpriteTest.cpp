// Many-coloured frames in sprites, and the colours a window shows of them.
// (Many-coloured sprite files are read in SpriteFileTest.)

#include "DisplaySupport.h"
#include "Frame.h"
#include "ResourceManager.h"
#include "Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kv::ConsoleCell;
using kv::ResourceManager;
using kv::Rgb;
using kvtest::DisplayTest;

TEST(ManyColouredFrameTest, SpritesKeepPlainAndColouredFramesApart)
{
    // Frames of the same shape follow each other in one run of storage; a
    // coloured frame between plain ones must not be read as characters.
    const std::vector<ConsoleCell> cells = {{U'♥', Rgb(200, 10, 30), Rgb::none()}, {U'x', Rgb(1, 2, 3), Rgb(4, 5, 6)}};
    kv::Sprite sprite(4);
    sprite.addFrame(kv::Frame(2, 1, "ab"));
    sprite.addFrame(kv::Frame::ofCells(2, 1, cells));
    sprite.addFrame(kv::Frame::ofCells(2, 1, cells));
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

    const kv::Frame strange = kv::Frame::ofCells(1, 1, std::vector<ConsoleCell>{{char32_t(0xD800), Rgb(), Rgb()}});
    EXPECT_EQ("\xEF\xBF\xBD", strange.getCharacters()) << "no code point shows as U+FFFD";
    const kv::Frame shortOfCells = kv::Frame::ofCells(2, 2, std::vector<ConsoleCell>(1));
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
    // display draws any colour or the nearest of the eight. A space between
    // the glyphs, as a bold glyph may reach a pixel into the cells beside it.
    scratch.write("lights.txt", "kv-sprite colours\nframes 2\nwidth 9\nheight 1\nslowdown 0\ncolour magenta\n"
                                "palette\nr #ff0000\ng green\nb #0000ff\ny yellow\n"
                                "frame\nX X X X X\ncolours\nr g b   y\n"
                                "frame\nX X X X X\n");
    ResourceManager &resources = ResourceManager::instance();
    kvtest::capture([&] { ASSERT_EQ(0, resources.loadSprite("lights.txt", "lights")); });
    const kv::Sprite *sprite = resources.getSprite("lights");
    ASSERT_NE(nullptr, sprite);

    ASSERT_EQ(0, sprite->draw(0, kv::Vector(10, 10)));
    const sf::Image image = kvtest::readFrame();
    auto middleOf = [](int column, int row) {
        return kvtest::cellMiddle(static_cast<float>(column), static_cast<float>(row), 1.0f);
    };
    EXPECT_TRUE(showsOnly(image, middleOf(6, 10), sf::Color::Red));
    EXPECT_TRUE(showsOnly(image, middleOf(8, 10), sf::Color::Green));
    EXPECT_TRUE(showsOnly(image, middleOf(10, 10), sf::Color::Blue));
    EXPECT_TRUE(showsOnly(image, middleOf(12, 10), sf::Color::Magenta)) << "a space in the layer: the header's colour";
    EXPECT_TRUE(showsOnly(image, middleOf(14, 10), sf::Color::Yellow));
    for (int column : {4, 16})
        EXPECT_EQ(0, kvtest::countLit(image, middleOf(column, 10))) << "column " << column;
    for (int row : {9, 11})
        EXPECT_EQ(0, kvtest::countLit(image, middleOf(10, row))) << "row " << row;

    kvtest::clearWindow();
    ASSERT_EQ(0, sprite->draw(1, kv::Vector(10, 10)));
    const sf::Image plain = kvtest::readFrame();
    for (int column = 6; column <= 14; column += 2)
        EXPECT_TRUE(showsOnly(plain, middleOf(column, 10), sf::Color::Magenta)) << "column " << column;
}
