// Batched drawing must paint the picture that drawing each cell on its own paints:
// a rectangle and a text drawable per cell is the reference.

#include "DisplaySupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using kvtest::DisplayTest;

namespace {

struct Cell {
    kv::Vector where;
    char ch;
    int color;
    float scale;
};

/// A frame's worth of cells: every printable character and some that are not,
/// every colour and two outside the table, spaces, cells stacked on each other
/// and cells half a cell apart, whole and fractional positions, both scales.
std::vector<Cell> mixedCells()
{
    std::vector<Cell> cells;
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    const char specials[] = {' ', ' ', '\t', '\r', '\n', '\0', '\x7f', '\xe9', '\xb0', '@', '#'};
    for (int i = 0; i < 600; ++i) {
        Cell cell;
        const float x = static_cast<float>(next() % 100);
        const float y = static_cast<float>(next() % 90);
        const float fraction[] = {0.0f, 0.0f, 0.5f, 0.25f, 0.3f, 0.7f, 0.1f};
        cell.where = kv::Vector(x + fraction[next() % 7], y + fraction[next() % 7]);
        cell.ch = i % 5 == 0 ? specials[next() % sizeof specials] : static_cast<char>(32 + next() % 95);
        cell.color = static_cast<int>(next() % 11) - 1; // -1 … 9
        cell.scale = next() % 4 == 0 ? 1.4f : 1.0f;
        cells.push_back(cell);
        if (i % 7 == 0) // another cell right over this one
            cells.push_back(Cell{cell.where, static_cast<char>(33 + next() % 94), 1, cell.scale});
        if (i % 11 == 0) // and one half a cell along
            cells.push_back(Cell{kv::Vector(cell.where.x + 0.5f, cell.where.y), 'W', 6, cell.scale});
    }
    return cells;
}

sf::Image drawCells(const std::vector<Cell> &cells, bool batching, float onlyScale)
{
    DisplayManager &display = DisplayManager::instance();
    display.setBatching(batching);
    for (const Cell &cell : cells) {
        const float scale = onlyScale > 0 ? onlyScale : cell.scale;
        display.setCellScale(scale);
        display.drawChar(cell.where, cell.ch, static_cast<kv::Color>(cell.color));
    }
    display.setCellScale(1.0f);
    sf::Image image = kvtest::readFrame();
    display.present();
    return image;
}

/// The batch pre-translates its vertices, while a text drawable is moved by a
/// transform the graphics driver folds into its projection: the same corners
/// then land an ulp apart, and a few smoothed glyph edge pixels may round one
/// level differently. Anything else (a shifted or missing quad, another
/// texture rectangle or colour) changes pixels by far more than one level.
::testing::AssertionResult samePicture(const sf::Image &batched, const sf::Image &single)
{
    if (batched.getSize() != single.getSize())
        return ::testing::AssertionFailure() << "sizes differ";
    int lit = 0;
    int roundedApart = 0;
    for (unsigned y = 0; y < batched.getSize().y; ++y)
        for (unsigned x = 0; x < batched.getSize().x; ++x) {
            const sf::Color a = kvtest::sfml::pixelAt(batched, x, y);
            const sf::Color b = kvtest::sfml::pixelAt(single, x, y);
            lit += (b.r || b.g || b.b) ? 1 : 0;
            if (a == b)
                continue;
            const int apart =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            if (apart > 1)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << "," << y << ") batched " << int(a.r) << "," << int(a.g) << "," << int(a.b)
                       << " per cell " << int(b.r) << "," << int(b.g) << "," << int(b.b);
            ++roundedApart;
        }
    if (roundedApart * 200 > lit)
        return ::testing::AssertionFailure() << roundedApart << " of " << lit << " lit pixels are a level apart";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(DisplayTest, BatchedFramesMatchPerCellDrawing)
{
    const std::vector<Cell> cells = mixedCells();
    struct Case {
        const char *name;
        kv::Vector corner;
        float scale; // 0: each cell's own
    };
    const Case cases[] = {
        {"scale 1.0, whole view corner", kv::Vector(0, 0), 1.0f},
        {"scale 1.4, whole view corner", kv::Vector(0, 0), 1.4f},
        {"scale 1.0, view corner (2.7, -1.5)", kv::Vector(2.7f, -1.5f), 1.0f},
        {"scale 1.4, view corner (2.7, -1.5)", kv::Vector(2.7f, -1.5f), 1.4f},
        {"both scales in one frame, view corner (-3.2, 4.9)", kv::Vector(-3.2f, 4.9f), 0.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kv::WorldManager::instance().setView(kv::Box(c.corner, 320, 96));
        const sf::Image batched = drawCells(cells, true, c.scale);
        const sf::Image single = drawCells(cells, false, c.scale);
        EXPECT_GT(kvtest::countLit(batched, kvtest::PixelBox{0, 0, 700, 1536}), 10000) << "nothing was drawn";
        EXPECT_TRUE(samePicture(batched, single));
    }
}

TEST_F(DisplayTest, ControlCharactersShowNoGlyphBatchedOrCellByCell)
{
    // SFML 3.1's text drawable drops them, where SFML 2.5's drew the font's missing-glyph box.
    const kvtest::PixelBox window{0, 0, 700, 1536};
    struct Case {
        const char *name;
        char ch;
        bool shows;
    };
    const Case cases[] = {
        {"NUL", '\0', false},      {"start of heading", '\x01', false},
        {"escape", '\x1b', false}, {"delete", '\x7f', false},
        {"a letter", 'A', true},   {"e acute", '\xe9', true},
    };
    for (bool batching : {true, false}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (batching ? ", batched" : ", cell by cell"));
            DisplayManager::instance().setBatching(batching);
            DisplayManager::instance().drawChar(kv::Vector(12, 20), c.ch, kv::Color::Red);
            const sf::Image frame = kvtest::readFrame();
            DisplayManager::instance().present();
            EXPECT_EQ(c.shows, kvtest::countLit(frame, window) > 0);
        }
    }
}

TEST_F(DisplayTest, BatchedFrameNeedsOneDrawCallPerTextureRun)
{
    // Set-up took the window, after which every cell goes into it at once; a
    // window of the engine's own batches.
    DisplayManager &display = DisplayManager::instance();
    display.stop();
    ASSERT_EQ(0, display.start());
    for (int i = 0; i < 2000; ++i)
        display.drawChar(kv::Vector(static_cast<float>(i % 100), static_cast<float>(i / 100)), 'A' + i % 26,
                         kv::Color::Green);
    display.present();
    EXPECT_EQ(1, display.getDrawCallCount());

    // A view object's cells use the glyphs of another size, so another texture.
    display.drawChar(kv::Vector(1, 1), 'A', kv::Color::Red);
    display.setCellScale(1.4f);
    display.drawChar(kv::Vector(2, 1), 'B', kv::Color::Red);
    display.setCellScale(1.0f);
    display.drawChar(kv::Vector(3, 1), 'C', kv::Color::Red);
    display.present();
    EXPECT_EQ(3, display.getDrawCallCount());

    display.setBatching(false);
    display.drawChar(kv::Vector(1, 1), 'A', kv::Color::Red);
    display.drawChar(kv::Vector(2, 1), ' ', kv::Color::Red);
    display.present();
    EXPECT_EQ(4, display.getDrawCallCount());

    display.present();
    EXPECT_EQ(0, display.getDrawCallCount());
}
