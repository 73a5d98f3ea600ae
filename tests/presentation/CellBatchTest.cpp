// The display's cell batch and frame cache on their own: drawn into a render
// texture, with no window.

#include "CellBatch.h"
#include "FrameCache.h"
#include "Grid.h"
#include "Platform.h"
#include "SfmlCompat.h"
#include "SfmlTestCompat.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

constexpr unsigned WIDTH = 320;
constexpr unsigned HEIGHT = 240;

kv::Cell cellAt(float x, float y, char ch, kv::Color color, float scale = 1.0f)
{
    return kv::Cell{x, y, scale, kv::CellBatch::lookOf(ch, color)};
}

class CellBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kv::sfml::openFont(font, std::string(KV_RUN_DIR) + "/kv-font.ttf"));
        ASSERT_TRUE(kvtest::sfml::makeRenderTexture(target, WIDTH, HEIGHT)) << "no GL context under this display";
        // As the display does for its window: the driver's state outlives the context.
        kv::keepGraphicsDriverLoaded();
    }

    sf::Image picture()
    {
        target.display();
        return target.getTexture().copyToImage();
    }

    /// The picture of the cells drawn one by one, as a rectangle and a text drawable each.
    sf::Image drawnOneByOne(const std::vector<kv::Cell> &cells)
    {
        kv::CellBatch direct(font);
        for (const kv::Cell &c : cells) {
            const char ch = static_cast<char>(c.look >> 8);
            const auto color = static_cast<kv::Color>(c.look & 0xff);
            direct.drawDirectly(target, c.x, c.y, kv::grid::cellWidth(c.scale), kv::grid::cellHeight(c.scale), ch,
                                color);
        }
        return picture();
    }

    sf::Font font;
    sf::RenderTexture target;
};

TEST_F(CellBatchTest, BatchedCellsPaintWhatCellsDrawnOneByOnePaint)
{
    // Overlapping cells, a space over a glyph, two scales, colours out of range.
    const std::vector<kv::Cell> cells = {
        cellAt(2, 2, '@', kv::Color::Red),       cellAt(2.5f, 2, '#', kv::Color::Green),
        cellAt(3, 2, ' ', kv::Color::Blue),      cellAt(10, 5, 'W', static_cast<kv::Color>(9), 1.4f),
        cellAt(11, 5, 'x', kv::Color::Yellow),   cellAt(-1, 0, 'M', kv::Color::Cyan),
        cellAt(40, 10, 'Q', kv::Color::Magenta),
    };
    kv::CellBatch batch(font);
    for (const kv::Cell &c : cells)
        batch.queue(c);
    batch.flush(target);
    EXPECT_EQ(3, batch.drawCallCount()) << "one draw call per run of one glyph size: 1, 1.4, 1";
    const sf::Image batched = picture();
    const sf::Image reference = drawnOneByOne(cells);

    int lit = 0, differing = 0;
    for (unsigned y = 0; y < HEIGHT; ++y)
        for (unsigned x = 0; x < WIDTH; ++x) {
            const sf::Color a = kvtest::sfml::pixelAt(batched, x, y);
            lit += a != sf::Color::Black;
            differing += a != kvtest::sfml::pixelAt(reference, x, y);
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(0, differing);
}

TEST_F(CellBatchTest, OnlyCellsThatCanReachTheTargetsViewAreSeen)
{
    kv::CellBatch batch(font);
    const float w = kv::grid::cellWidth(1.0f), h = kv::grid::cellHeight(1.0f);
    EXPECT_TRUE(batch.canBeSeen(target, 0, 0, w, h));
    EXPECT_TRUE(batch.canBeSeen(target, -1, -1, w, h)) << "a glyph may reach into the target";
    EXPECT_FALSE(batch.canBeSeen(target, 200, 0, w, h));
    EXPECT_FALSE(batch.canBeSeen(target, 0, -20, w, h));

    // A view moved to the right shows other cells; the batch learns of it as
    // it learns of any drawing of someone else's.
    sf::View moved = target.getDefaultView();
    moved.move(sf::Vector2f(WIDTH * 4.0f, 0));
    target.setView(moved);
    batch.noteForeignDrawing();
    EXPECT_FALSE(batch.canBeSeen(target, 0, 0, w, h));
    EXPECT_TRUE(batch.canBeSeen(target, 210, 0, w, h));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(batch.canBeSeen(target, nan, 0, w, h));
}

TEST_F(CellBatchTest, EachFrameStartsOnBlack)
{
    kv::CellBatch batch(font);
    batch.queue(cellAt(2, 2, '@', kv::Color::White));
    batch.flush(target);
    EXPECT_NE(sf::Color::Black, [&] {
        const sf::Image image = picture();
        for (unsigned y = 0; y < HEIGHT; ++y)
            for (unsigned x = 0; x < WIDTH; ++x)
                if (kvtest::sfml::pixelAt(image, x, y) != sf::Color::Black)
                    return kvtest::sfml::pixelAt(image, x, y);
        return sf::Color::Black;
    }());
    batch.beginFrame();
    EXPECT_TRUE(batch.cells().empty());
    target.clear(sf::Color::Red);
    batch.flush(target);
    const sf::Image cleared = picture();
    EXPECT_EQ(sf::Color::Black, kvtest::sfml::pixelAt(cleared, 5u, 5u));
    EXPECT_EQ(0, batch.drawCallCount());
}

} // namespace
