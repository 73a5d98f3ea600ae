// Frames drawn only where their cells changed show, frame after frame, what
// the same frames drawn in full show: read back from the screen after each
// present, while objects move over, under and past each other, appear and
// vanish, a counter ticks, and the window is uncovered and resized.

#include "DisplayManager.h"
#include "FrameDiff.h"
#include "InputManager.h"
#include "ShownDisplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using kv::Color;
using kv::Vector;

void cell(float x, float y, char ch, Color color) { DisplayManager::instance().drawChar(Vector(x, y), ch, color); }

/// Rows of still text, every third row from first to last.
void stillRows(int first, int last)
{
    const std::string text = "The quick brown fox jumps over the lazy dog; 0123456789 #@%&*+=-_|/\\";
    for (int row = first; row <= last; row += 3)
        for (int column = 0; column < 112; ++column)
            cell(static_cast<float>(column), static_cast<float>(row), text[(column + row) % text.size()],
                 static_cast<Color>(1 + (column / 7 + row) % 7));
}

/// Frame k of a scene whose objects move, and where k is one less every
/// tenth frame, so that some frames are the frame before again.
void drawScene(int frame)
{
    const int k = frame % 10 == 9 ? frame - 1 : frame;
    const float f = static_cast<float>(k);
    stillRows(10, 34);
    // A block walking along, over the rows drawn before it and under those after.
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 4; ++dx)
            cell(5.0f + f + static_cast<float>(dx), 33.0f + static_cast<float>(dy), '#', Color::Green);
    // Spaces gliding diagonally at fractions of a cell, hiding what they cover.
    cell(40.0f + 0.3f * f, 11.0f + 0.45f * f, ' ', Color::White);
    cell(41.0f + 0.3f * f, 11.0f + 0.45f * f, 'W', Color::Magenta);
    // Half off the window's right edge and its top.
    cell(104.0f + static_cast<float>(k % 8), 80.0f, '@', Color::Cyan);
    cell(20.0f + f, -0.5f, 'V', Color::Yellow);
    // There on even frames only: the frames differ in length.
    if (k % 2 == 0)
        for (int i = 0; i < 3; ++i)
            cell(70.0f + static_cast<float>(i), 70.0f, 'o', Color::Red);
    stillRows(36, 60);
    // A counter in a view object's large cells, under which nothing moves.
    DisplayManager &display = DisplayManager::instance();
    display.setCellScale(1.4f);
    display.drawText(Vector(60, 2), "SCORE " + std::to_string(1000 - 7 * (k / 3)), Color::White);
    display.setCellScale(1.0f);
    // Two cells on one place trade places for one frame: same cells, another picture.
    const bool traded = k == 25;
    cell(80.0f, 66.0f, traded ? 'X' : 'O', Color::Blue);
    cell(80.0f, 66.0f, traded ? 'O' : 'X', Color::Yellow);
    // Every cell moves by a row for a while.
    if (k >= 40 && k < 43)
        stillRows(63, 90);
    else
        stillRows(64, 91);
}

constexpr int FRAMES = 60;
constexpr int UNCOVERED_AT = 30;
constexpr int RESIZED_AT = 47;

// A software renderer with one glyph layout (SFML 3's on llvmpipe) may round
// the same cells drawn two ways a level or two apart.
constexpr int LEVELS_OF_ROUNDING = 2;

/// A window nobody else has drawn into.
class KeptPictureTest : public kvtest::ShownDisplayTest {
protected:
    void TearDown() override
    {
        DisplayManager::instance().setFullRedraw(false);
        ShownDisplayTest::TearDown();
    }

    /// Shows the scene's frames one by one, the window uncovered and resized on
    /// the way, and calls seen with each frame as the screen shows it.
    void play(bool fullRedraw, const std::function<void(int, const kvtest::WindowPixels &)> &seen)
    {
        DisplayManager &display = DisplayManager::instance();
        ASSERT_TRUE(x.resize(window, 700, 1536));
        kv::InputManager::instance().pollInput();
        display.setFullRedraw(fullRedraw);
        for (int frame = 0; frame < FRAMES; ++frame) {
            if (frame == UNCOVERED_AT) {
                ASSERT_TRUE(x.coverAndUncover(window));
            }
            if (frame == RESIZED_AT) {
                ASSERT_TRUE(x.resize(window, 690, 1500));
                kv::InputManager::instance().pollInput();
            }
            drawScene(frame);
            display.present();
            drawnInParts += display.wasLastFrameDrawnInParts() ? 1 : 0;
            seen(frame, x.grab(window));
            if (HasFatalFailure())
                return;
        }
    }

    int drawnInParts = 0;
};

TEST_F(KeptPictureTest, FramesDrawnInPartsShowWhatFramesDrawnInFullShow)
{
    std::vector<std::uint64_t> inFull;
    play(true, [&](int, const kvtest::WindowPixels &shown) { inFull.push_back(shown.fingerprint()); });
    ASSERT_EQ(0, drawnInParts);
    ASSERT_EQ(static_cast<std::size_t>(FRAMES), inFull.size());

    play(false, [&](int frame, const kvtest::WindowPixels &shown) {
        if (shown.fingerprint() == inFull[frame])
            return;
        // Drawn in full again, the same frame shows whether they differ by more than rounding.
        DisplayManager &display = DisplayManager::instance();
        display.setFullRedraw(true);
        drawScene(frame);
        display.present();
        display.setFullRedraw(false);
        const std::string differ = kvtest::differenceBeyond(shown, x.grab(window), LEVELS_OF_ROUNDING);
        if (!differ.empty())
            FAIL() << "frame " << frame << ": " << differ;
    });
    if (DisplayManager::instance().keepsPicture()) {
        EXPECT_GT(drawnInParts, FRAMES / 2);
    } else {
        std::cout << "This window system cannot keep a window's picture: every frame was drawn in full.\n";
    }
}

kv::Cell at(float x, float y, char ch) { return kv::Cell{x, y, 1.0f, static_cast<std::uint32_t>(ch) << 8}; }

TEST(FrameDiffTest, FindsTheCellsInOnlyOneFrameOrGivesUp)
{
    const kv::Cell a = at(1, 1, 'a'), b = at(2, 1, 'b'), c = at(3, 1, 'c'), d = at(4, 1, 'd'), e = at(5, 1, 'e');
    struct Case {
        const char *name;
        std::vector<kv::Cell> before, after;
        bool drawnInParts;
        std::size_t changed;
    };
    const Case cases[] = {
        {"the same", {a, b, c}, {a, b, c}, true, 0},
        {"one changed in place", {a, b, c}, {a, d, c}, true, 2},
        {"one more in the middle", {a, b, c}, {a, b, d, c}, true, 1},
        {"one fewer at the start", {a, b, c}, {b, c}, true, 1},
        {"one gone, two come elsewhere", {a, b, c, d}, {e, a, c, d, e}, true, 3},
        {"as long, but shifted", {a, b, c, d}, {a, c, d, e}, false, 0},
        {"a cell twice, once gone", {a, b, a, c}, {b, a, c}, true, 1},
        {"two cells trade places", {a, b, c}, {b, a, c}, false, 0},
        {"one more, and two others trade places", {a, b, c}, {b, a, d, c}, false, 0},
        {"more changed than allowed", {a, b, c, d, e}, {e}, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kv::FrameDiff diff;
        ASSERT_EQ(c.drawnInParts, diff.compare(c.before, c.after, 3));
        if (c.drawnInParts) {
            EXPECT_EQ(c.changed, diff.changed().size());
        }
    }
}

} // namespace
