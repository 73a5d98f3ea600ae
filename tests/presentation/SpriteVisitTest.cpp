// A sprite visits only the cells of its frame that can be seen, and queues
// exactly the cells that drawing every cell through drawChar queues: the same
// cells in the same order, wherever the sprite, the view and the scale are.

#include "DisplaySupport.h"
#include "Frame.h"
#include "Sprite.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using kvtest::DisplayTest;

namespace {

/// Every cell of the frame through drawChar, in rows from the top, the way
/// sprites were drawn before they left out what cannot be seen.
void drawEveryCell(const kv::Sprite &sprite, int index, kv::Vector position)
{
    const kv::Frame frame = sprite.getFrame(index);
    const std::string &characters = frame.getCharacters();
    const int w = frame.getWidth();
    const int h = frame.getHeight();
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j) {
            const std::size_t at = static_cast<std::size_t>(i) * w + j;
            if (at >= characters.size())
                return;
            DisplayManager::instance().drawChar(
                kv::Vector(static_cast<float>(j) + position.x - static_cast<float>(w / 2),
                           static_cast<float>(i) + position.y - static_cast<float>(h / 2)),
                characters[at], sprite.getColor());
        }
}

/// A frame of glyphs with spaces among them.
std::string patterned(std::size_t count, int seed)
{
    std::string characters(count, ' ');
    for (std::size_t i = 0; i < count; ++i)
        if ((i + seed) % 7 != 0)
            characters[i] = static_cast<char>(33 + (i * 31 + seed) % 94);
    return characters;
}

std::unique_ptr<kv::Sprite> spriteOf(int width, int height, int frames, std::size_t characters)
{
    auto sprite = std::make_unique<kv::Sprite>(frames);
    sprite->setWidth(width);
    sprite->setHeight(height);
    sprite->setColor(kv::Color::Yellow);
    for (int f = 0; f < frames; ++f)
        sprite->addFrame(kv::Frame(width, height, patterned(characters, f)));
    return sprite;
}

struct Shape {
    const char *name;
    std::unique_ptr<kv::Sprite> sprite;
    int index;
    bool reachesEveryEdge = false; ///< large enough to be seen from every placement that shows anything
};

struct Placement {
    const char *name;
    kv::Vector position;
    kv::Vector viewCorner;
    float scale;
    bool anySeen;
};

const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
const float ENDLESS = std::numeric_limits<float>::infinity();

class SpriteVisitTest : public DisplayTest {
protected:
    /// Queues the reference and shows it until the display knows the frame
    /// on screen, so that a frame of the same cells is not drawn again: the
    /// cells queued for it, or -1 when the display never settled.
    int showReference(const kv::Sprite &sprite, int index, kv::Vector position)
    {
        DisplayManager &display = DisplayManager::instance();
        for (int attempt = 0; attempt < 3; ++attempt) {
            drawEveryCell(sprite, index, position);
            display.present();
            drawEveryCell(sprite, index, position);
            const int queued = display.getQueuedCellCount();
            display.present();
            if (!display.wasLastFrameDrawn())
                return queued;
        }
        return -1;
    }
};

} // namespace

TEST_F(SpriteVisitTest, QueuesTheCellsThatVisitingEveryCellQueues)
{
    Shape shapes[] = {
        {"a frame wider and taller than the window", spriteOf(400, 240, 1, 400 * 240), 0, true},
        {"the second of two frames", spriteOf(150, 120, 2, 150 * 120), 1},
        {"a frame holding fewer characters than its size", spriteOf(300, 200, 1, 300 * 150 + 17), 0},
        {"one long row", spriteOf(3000, 1, 1, 3000), 0},
        {"one long column", spriteOf(1, 3000, 1, 3000), 0},
        {"five by three", spriteOf(5, 3, 1, 15), 0},
    };
    const kv::Vector origin(0, 0);
    const Placement placements[] = {
        {"in the middle", kv::Vector(80, 50), origin, 1.0f, true},
        {"at fractions of a cell", kv::Vector(10.5f, 20.25f), origin, 1.0f, true},
        {"at the corner, fractions below it", kv::Vector(-0.3f, -0.7f), origin, 1.0f, true},
        {"across the left edge", kv::Vector(-190.6f, 40), origin, 1.0f, true},
        {"across the right edge", kv::Vector(300.4f, 50), origin, 1.0f, true},
        {"across the top edge", kv::Vector(50, -110.5f), origin, 1.0f, true},
        {"across the bottom edge", kv::Vector(50, 210.7f), origin, 1.0f, true},
        {"far away", kv::Vector(-5000, 5000), origin, 1.0f, false},
        {"where floats are coarse", kv::Vector(3e6f + 0.37f, 12.5f), kv::Vector(3e6f, 0), 1.0f, true},
        {"at ten million", kv::Vector(1e7f, -1e7f), origin, 1.0f, false},
        {"nowhere", kv::Vector(NOT_A_NUMBER, 50), origin, 1.0f, false},
        {"endlessly far", kv::Vector(ENDLESS, -ENDLESS), origin, 1.0f, false},
        {"under a moved view", kv::Vector(80, 50), kv::Vector(37.6f, 12.2f), 1.0f, true},
        {"under a view far to the left", kv::Vector(-1e6f + 40.5f, 50), kv::Vector(-1e6f, -3), 1.0f, true},
        {"at the view objects' scale", kv::Vector(80, 50), origin, 1.4f, true},
        {"at half scale", kv::Vector(-20, 100), origin, 0.5f, true},
        {"at scale 0", kv::Vector(80, 50), origin, 0.0f, true},
        {"at a negative scale", kv::Vector(-80, -50), origin, -1.0f, true},
    };
    DisplayManager &display = DisplayManager::instance();
    for (const Shape &shape : shapes) {
        for (const Placement &placement : placements) {
            SCOPED_TRACE(std::string(shape.name) + ", " + placement.name);
            display.setViewCorner(placement.viewCorner);
            display.setCellScale(placement.scale);
            const int reference = showReference(*shape.sprite, shape.index, placement.position);
            if (reference == -1 && !display.keepsPicture())
                GTEST_SKIP() << "this window system cannot say that the window keeps its picture, so every frame "
                                "is drawn, and the cells are compared through a frame left undrawn";
            ASSERT_NE(-1, reference) << "the display keeps drawing unchanged frames";
            if (placement.anySeen && shape.reachesEveryEdge) {
                EXPECT_GT(reference, 0) << "nothing of the frame is seen";
            }

            EXPECT_EQ(0, shape.sprite->draw(shape.index, placement.position));
            EXPECT_EQ(reference, display.getQueuedCellCount());
            display.present();
            EXPECT_FALSE(display.wasLastFrameDrawn()) << "the sprite queued other cells than visiting every cell";
        }
    }
    display.setViewCorner(origin);
    display.setCellScale(1.0f);
}
