// Console cells read back from the screen through X11: bitmap tilesets drawn
// pixel for pixel at whole scales and refused when bad, and frames of console
// cells drawn in parts that show what the same frames drawn in full show.

#include "DisplaySupport.h"
#include "InputManager.h"
#include "Pointer.h"
#include "SfmlCompat.h"
#include "ViewObject.h"
#include "XInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kv::ConsoleCell;
using kv::Rgb;

namespace {

// A tileset drawn here, in code: tiles of 8 × 12 pixels, tile t lit where
// (x + 2y + t) % 5 == 0, on black, so that every tile differs.
constexpr unsigned TILE_WIDTH = 8;
constexpr unsigned TILE_HEIGHT = 12;

// Tile 0's pixel (1, 2) is lit, since 1 + 2·2 + 0 = 5; tile t shifts the pattern along by t.
bool tilePixelLit(int tile, unsigned x, unsigned y) { return (x + 2 * y + static_cast<unsigned>(tile)) % 5 == 0; }

// Tiles are numbered row by row, 16 to a row; by default the image is 128 × 192 pixels.
void writeTileset(const std::string &path, unsigned width = 16 * TILE_WIDTH, unsigned height = 16 * TILE_HEIGHT)
{
    sf::Image image;
    kv::sfml::makeImage(image, width, height, sf::Color::Black);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            // Pixel (9, 13) is in tile 1·16 + 1 = 17 at (1, 1) within it: 1 + 2 + 17 = 20, so it
            // is lit.
            const int tile = static_cast<int>(y / TILE_HEIGHT * 16 + x / TILE_WIDTH);
            if (tilePixelLit(tile, x % TILE_WIDTH, y % TILE_HEIGHT))
                kv::sfml::setPixelOf(image, x, y, sf::Color::White);
        }
    // A failed save ends this helper and fails the test calling it.
    ASSERT_TRUE(image.saveToFile(path));
}

/// A small picture of 20 × 10 tiles, so that twice its size fits the screen.
kv::Settings tilesetSettings(const std::string &folder)
{
    kv::Settings settings;
    settings.resourceFolder = folder;
    settings.tilesetFile = "tiles.png";
    // The picture is 160 × 120 pixels, 20 tiles across and 10 down, matching columns and rows.
    settings.pictureWidth = 20 * TILE_WIDTH;
    settings.pictureHeight = 10 * TILE_HEIGHT;
    settings.columns = 20;
    settings.rows = 10;
    return settings;
}

class TilesetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch.linkRunFiles();
        // The tileset must exist before start, which SetUp calls next.
        writeTileset(scratch.path() + "/tiles.png");
        DisplayManager::instance().useSettings(tilesetSettings(scratch.path()));
        ASSERT_EQ(0, DisplayManager::instance().start()) << "no window under this display";
    }
    void TearDown() override
    {
        DisplayManager::instance().stop();
        // Default settings are put back so tests after this one start without the tileset.
        DisplayManager::instance().useSettings(kv::Settings());
    }

    /// Draws the same cells each frame: tiles in two colours over a background, a
    /// drawChar cell, and a code point code page 437 lacks.
    static void drawCells()
    {
        DisplayManager &display = DisplayManager::instance();
        display.drawCell(kv::Vector(2, 3), ConsoleCell{U'A', Rgb(10, 200, 30), Rgb(0, 0, 80)});
        display.drawCell(kv::Vector(3, 3), ConsoleCell{U'╬', Rgb(250, 60, 0), Rgb(40, 40, 40)});
        // A drawChar cell among the console cells; expectTiles wants it as tile 'q' in cyan on
        // black.
        display.drawChar(kv::Vector(4, 3), 'q', kv::Color::Cyan);
        // The euro sign has no code page 437 tile and shows the hollow box checked in the first
        // test.
        display.drawCell(kv::Vector(5, 3), ConsoleCell{U'€', Rgb(255, 255, 255), Rgb(0, 0, 0)});
    }

    /// Checks the tiles of drawCells() in a window picture where a picture
    /// pixel is scale × scale window pixels from the corner.
    static void expectTiles(const kvtest::WindowPixels &shown, int scale, int cornerX, int cornerY)
    {
        struct Expected {
            int column, row, tile;
            sf::Color lit, unlit;
        };
        // '╬' is tile 0xce; each cell lists its tile, its lit colour and its background.
        const Expected cells[] = {
            {2, 3, 'A', sf::Color(10, 200, 30), sf::Color(0, 0, 80)},
            {3, 3, 0xce, sf::Color(250, 60, 0), sf::Color(40, 40, 40)},
            {4, 3, 'q', sf::Color(0, 255, 255), sf::Color(0, 0, 0)},
        };
        int wrong = 0;
        for (const Expected &cell : cells)
            for (unsigned y = 0; y < TILE_HEIGHT * scale; ++y)
                for (unsigned x = 0; x < TILE_WIDTH * scale; ++x) {
                    // At scale 2 and corner 16, column 3 starts at window x 16 + 24·2 = 64.
                    const int wx = cornerX + (cell.column * static_cast<int>(TILE_WIDTH)) * scale + static_cast<int>(x);
                    const int wy = cornerY + (cell.row * static_cast<int>(TILE_HEIGHT)) * scale + static_cast<int>(y);
                    // Dividing by the scale maps every window pixel back to its tile pixel, so
                    // each tile pixel must fill scale × scale window pixels.
                    const sf::Color want = tilePixelLit(cell.tile, x / scale, y / scale) ? cell.lit : cell.unlit;
                    const sf::Color got(shown.red(wx, wy), shown.green(wx, wy), shown.blue(wx, wy));
                    wrong += got != want;
                }
        EXPECT_EQ(0, wrong) << "at scale " << scale;
    }

    kvtest::ScratchDir scratch;
    kvtest::XInput x;
};

} // namespace

TEST_F(TilesetTest, TilesAreDrawnPixelForPixelAndScaledByWholeNumbers)
{
    DisplayManager &display = DisplayManager::instance();
    // At scale 1 a grid cell is exactly one tile.
    EXPECT_EQ(static_cast<float>(TILE_WIDTH), display.getCellWidth());
    EXPECT_EQ(static_cast<float>(TILE_HEIGHT), display.getCellHeight());
    ASSERT_TRUE(x.ok()) << x.error();
    // The window is found by the default settings' title.
    const unsigned long window = x.windowTitled(kv::Settings().title);
    ASSERT_NE(0u, window);

    drawCells();
    display.present();
    const kvtest::WindowPixels atOne = x.grab(window);
    ASSERT_EQ(static_cast<int>(20 * TILE_WIDTH), atOne.width);
    expectTiles(atOne, 1, 0, 0);
    // What the tileset lacks shows a hollow box: lit on its edges, not in its middle.
    const int boxLeft = 5 * static_cast<int>(TILE_WIDTH), boxTop = 3 * static_cast<int>(TILE_HEIGHT);
    // White on black: the box's left edge pixel, one in from the cell side, has red 255 and its
    // middle 0.
    EXPECT_EQ(255, atOne.red(boxLeft + 1, boxTop + TILE_HEIGHT / 2));
    EXPECT_EQ(0, atOne.red(boxLeft + TILE_WIDTH / 2, boxTop + TILE_HEIGHT / 2));

    // Larger than twice the picture and smaller than three times: twice, centred.
    const int width = 2 * 20 * TILE_WIDTH + 32, height = 2 * 10 * TILE_HEIGHT + 50;
    ASSERT_TRUE(x.resize(window, width, height));
    // Input is polled before drawing so the next frame sees the new window size.
    kv::InputManager::instance().pollInput();
    drawCells();
    display.present();
    const kvtest::WindowPixels atTwo = x.grab(window);
    ASSERT_EQ(width, atTwo.width);
    expectTiles(atTwo, 2, 16, 25);
    // The window pixel at the centred corner must map back to the picture's origin.
    const kv::Vector corner = display.pictureFromWindowPixel(16, 25);
    EXPECT_FLOAT_EQ(0.0f, corner.x);
    EXPECT_FLOAT_EQ(0.0f, corner.y);
}

TEST_F(TilesetTest, ALabelIsUnderThePointerWhereItsTilesAreDrawn)
{
    auto *label = new kv::ViewObject();
    label->setLabel("REST");
    label->setDrawValue(false);
    label->setPosition(kv::Vector(6, 3));
    const kv::Box box = label->getCellBox();
    // A view cell's size in pixels: the tile size times the view cell scale.
    const float cw = kv::VIEW_CELL_SCALE * TILE_WIDTH, ch = kv::VIEW_CELL_SCALE * TILE_HEIGHT;
    int over = 0;
    // Scans the label's cells and one ring of cells around them.
    for (float row = box.corner.y - 1; row <= box.corner.y + box.height; ++row)
        for (float column = box.corner.x - 1; column <= box.corner.x + box.width; ++column) {
            // The pointer goes to the centre of each view cell, so it never sits on a cell border.
            const kv::Pointer pointer = kv::Pointer::at(kv::Vector((column + 0.5f) * cw, (row + 0.5f) * ch));
            EXPECT_EQ(column, pointer.viewCell.x);
            EXPECT_EQ(row, pointer.viewCell.y);
            // isOver must agree with whether the pointer's cell is inside the label's cell box.
            EXPECT_EQ(pointer.isInViewCells(box), pointer.isOver(*label)) << column << ", " << row;
            over += pointer.isOver(*label) ? 1 : 0;
        }
    // Exactly the box's cells are over the label, none of the ring around it.
    EXPECT_EQ(static_cast<int>(box.width * box.height), over);
    kv::WorldManager::instance().stop();
}

TEST(TilesetRefusalTest, ABadTilesetStopsTheStartNamingTheFileAndWhy)
{
    kvtest::ScratchDir scratch;
    scratch.linkRunFiles();
    // 131 pixels wide, three more than 16 tiles of 8, so the width is not a multiple of 16.
    writeTileset(scratch.path() + "/odd.png", 16 * TILE_WIDTH + 3, 16 * TILE_HEIGHT);
    scratch.write("text.png", "not a picture");
    struct Case {
        const char *file;
        const char *why;
    };
    const Case cases[] = {
        {"odd.png", "131 x 192 pixels: a tileset is 16 x 16 tiles, so both sides must be multiples of 16"},
        {"text.png", "not an image"},
        {"absent.png", "not a file that can be read"},
    };
    DisplayManager &display = DisplayManager::instance();
    for (const Case &c : cases) {
        kv::Settings settings = tilesetSettings(scratch.path());
        settings.tilesetFile = c.file;
        display.useSettings(settings);
        // The refusal is printed to standard output, which is captured to read its wording.
        testing::internal::CaptureStdout();
        EXPECT_EQ(-1, display.start()) << c.file;
        const std::string said = testing::internal::GetCapturedStdout();
        // The display is stopped after each refused start before the next case is tried.
        display.stop();
        EXPECT_NE(std::string::npos,
                  said.find("Error! Unable to load tileset '" + scratch.path() + "/" + c.file + "'."))
            << said;
        EXPECT_NE(std::string::npos, said.find(c.why)) << said;
    }
    // Default settings are restored for the tests after this one.
    display.useSettings(kv::Settings());
}

namespace {

/// Frame k of a screen of console cells: a panel of colours and lines that
/// stays, a block that walks over it, a half-clear box gliding, and a counter.
void drawConsoleScene(int k)
{
    DisplayManager &display = DisplayManager::instance();
    // A 40 × 20 panel that is the same every frame, drawn at (5, 10).
    kv::Console panel(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            panel.set(x, y,
                      ConsoleCell{static_cast<char32_t>(x % 3 == 0   ? U'═'
                                                        : x % 3 == 1 ? U'▒'
                                                                     : U'a' + (x + y) % 26),
                                  Rgb(static_cast<std::uint8_t>(6 * x), static_cast<std::uint8_t>(12 * y), 200),
                                  (x + y) % 4 == 0 ? Rgb::none() : Rgb(40, static_cast<std::uint8_t>(5 * x), 90)});
    display.drawConsole(panel, kv::Vector(5, 10));
    // Three blocks that move one column each frame, from column 8 + k.
    for (int i = 0; i < 3; ++i)
        display.drawCell(kv::Vector(8.0f + static_cast<float>(k + i), 15.0f),
                         ConsoleCell{U'█', Rgb(255, 128, 0), Rgb::none()});
    // A cell at fractional places, 0.4 and 0.3 cells further each frame, with a translucent green
    // background.
    display.drawCell(kv::Vector(20.0f + 0.4f * static_cast<float>(k), 12.0f + 0.3f * static_cast<float>(k)),
                     ConsoleCell{U'@', Rgb(255, 255, 255), Rgb(0, 255, 0, 100)});
    // Changes every second frame: 1000 for frames 0 and 1, 993 for 2 and 3.
    const std::string counter = std::to_string(1000 - 7 * (k / 2));
    for (std::size_t i = 0; i < counter.size(); ++i)
        display.drawCell(kv::Vector(60.0f + static_cast<float>(i), 40.0f),
                         ConsoleCell{static_cast<char32_t>(counter[i]), Rgb(255, 220, 0), Rgb(60, 0, 0)});
    // A drawChar cell over the counter's row below, mixed in with the console cells.
    display.drawChar(kv::Vector(61, 41), 'Z', kv::Color::Magenta);
}

} // namespace

TEST(ConsoleFramesTest, FramesDrawnInPartsShowWhatFramesDrawnInFullShow)
{
    kvtest::ScratchDir scratch;
    scratch.linkRunFiles();
    DisplayManager &display = DisplayManager::instance();
    ASSERT_EQ(0, display.start()) << "no window under this display";
    kvtest::XInput x;
    ASSERT_TRUE(x.ok()) << x.error();
    const unsigned long window = x.windowTitled(kv::Settings().title);
    ASSERT_NE(0u, window);
    ASSERT_TRUE(x.placeOnScreen(window));
    constexpr int FRAMES = 16;
    std::vector<std::uint64_t> inFull;
    // Frames drawn whole first give the reference fingerprint for each k.
    display.setFullRedraw(true);
    for (int k = 0; k < FRAMES; ++k) {
        drawConsoleScene(k);
        display.present();
        inFull.push_back(x.grab(window).fingerprint());
    }
    // The same 16 frames again, now allowed to be drawn in parts; each must match its reference.
    display.setFullRedraw(false);
    int inParts = 0, differing = 0;
    for (int k = 0; k < FRAMES; ++k) {
        drawConsoleScene(k);
        display.present();
        inParts += display.wasLastFrameDrawnInParts() ? 1 : 0;
        differing += x.grab(window).fingerprint() != inFull[static_cast<std::size_t>(k)];
    }
    EXPECT_EQ(0, differing);
    // Drawing in parts is required, in more than 8 of the 16 frames, only when the display keeps
    // its picture between frames.
    if (display.keepsPicture()) {
        EXPECT_GT(inParts, FRAMES / 2);
    }
    display.stop();
}
