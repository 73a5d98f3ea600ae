// The pointer in cells: real pointer moves through the X server, the cells
// under it against what drawChar and view objects paint, and a letterboxed
// window.

#include "Pointer.h"
#include "DisplaySupport.h"
#include "InputManager.h"
#include "SfmlCompat.h"
#include "ViewObject.h"
#include "XInput.h"

#include <chrono>
#include <cmath>
#include <thread>

using kv::InputManager;
using kv::Pointer;
using kv::Vector;

namespace {

class PointerTest : public kvtest::DisplayTest {
protected:
    void SetUp() override
    {
        kvtest::DisplayTest::SetUp();
        ASSERT_EQ(0, InputManager::instance().start());
        ASSERT_TRUE(x.ok()) << x.error();
        window = kv::sfml::nativeHandle(*DisplayManager::instance().getWindow());
        ASSERT_TRUE(x.focus(window));
    }

    void TearDown() override
    {
        InputManager::instance().stop();
        kvtest::DisplayTest::TearDown();
    }

    /// Moves the pointer to a window pixel and polls until the input manager
    /// knows it somewhere else than before, or two seconds pass.
    Pointer moveTo(int windowX, int windowY)
    {
        const Pointer before = InputManager::instance().getPointer();
        EXPECT_TRUE(x.movePointer(window, windowX, windowY));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        for (;;) {
            InputManager::instance().pollInput();
            const Pointer now = InputManager::instance().getPointer();
            if (now.known && (!before.known || now.pixel.x != before.pixel.x || now.pixel.y != before.pixel.y))
                return now;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the pointer never arrived at " << windowX << ", " << windowY;
                return now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    kvtest::XInput x;
    unsigned long window = 0;
};

/// True when a picture pixel lies in a grid cell's place. The edges, rounded
/// to floats, may be a few millionths of a pixel off: the pixel may be that close.
bool placeHolds(Vector gridCell, float scale, Vector pixel)
{
    constexpr double SLACK = 1e-4;
    const double cw = scale * 2048.0 / 320.0;
    const double ch = scale * 1536.0 / 96.0;
    const double left = cw * gridCell.x, top = ch * gridCell.y;
    return pixel.x >= left - SLACK && pixel.x < left + cw + SLACK && pixel.y >= top - SLACK
           && pixel.y < top + ch + SLACK;
}

} // namespace

TEST_F(PointerTest, NoPointerUntilTheFirstMoveThenItsPixelAndCells)
{
    const Pointer none = InputManager::instance().getPointer();
    EXPECT_FALSE(none.known);
    EXPECT_FALSE(none.onPicture);
    EXPECT_FALSE(none.isInCells(kv::Box(Vector(-1000, -1000), 5000, 5000))) << "no pointer is in any cell";

    // Cells of 6.4 × 16 pixels. The character cell drawn at (18, 11) would
    // cover this pixel with its background, shifted a tenth of a cell left
    // and a fifth down: the place is what counts.
    const Pointer pointer = moveTo(115, 194);
    EXPECT_TRUE(pointer.known);
    EXPECT_TRUE(pointer.onPicture);
    EXPECT_EQ(115.0f, pointer.pixel.x);
    EXPECT_EQ(194.0f, pointer.pixel.y);
    EXPECT_EQ(17.0f, pointer.cell.x);     // 17 × 6.4 = 108.8 ≤ 115 < 115.2
    EXPECT_EQ(12.0f, pointer.cell.y);     // 12 × 16 = 192 ≤ 194 < 208
    EXPECT_EQ(12.0f, pointer.viewCell.x); // cells of 8.96 × 22.4: 12 × 8.96 = 107.52 ≤ 115 < 116.48
    EXPECT_EQ(8.0f, pointer.viewCell.y);  // 8 × 22.4 = 179.2 ≤ 194 < 201.6
    EXPECT_TRUE(pointer.isInCells(kv::Box(Vector(17, 12), 1, 1)));
    EXPECT_FALSE(pointer.isInCells(kv::Box(Vector(12, 12), 5, 1))) << "a box's right edge is not in it";
    EXPECT_TRUE(pointer.isInViewCells(kv::Box(Vector(10, 8), 3, 1)));

    // The world's view moves the world cell, not the view-object cell.
    kv::WorldManager::instance().setView(kv::Box(Vector(40.7f, 3.2f), 320, 96));
    const Pointer moved = InputManager::instance().getPointer();
    EXPECT_EQ(57.0f, moved.cell.x);
    EXPECT_EQ(15.0f, moved.cell.y);
    EXPECT_EQ(12.0f, moved.viewCell.x);
    EXPECT_EQ(8.0f, moved.viewCell.y);

    InputManager::instance().stop();
    EXPECT_FALSE(InputManager::instance().getPointer().known) << "a new window has seen no pointer yet";
}

TEST_F(PointerTest, TheCellUnderThePointerIsTheCellWhosePlaceHoldsIt)
{
    // Pixels on and beside the edges of cells at both scales, through injected
    // events as a replay delivers them.
    for (int py = 0; py < 64; ++py)
        for (int px = 0; px < 40; ++px) {
            const Vector pixel(static_cast<float>(px) * 0.64f, static_cast<float>(py) * 0.8f);
            InputManager::instance().injectMouse(kv::MouseAction::Moved, pixel);
            InputManager::instance().pollInput();
            const Pointer pointer = InputManager::instance().getPointer();
            ASSERT_TRUE(pointer.known);
            EXPECT_TRUE(placeHolds(pointer.cell, 1.0f, pixel))
                << pixel.x << ", " << pixel.y << " cell " << pointer.cell.x << ", " << pointer.cell.y;
            EXPECT_TRUE(placeHolds(pointer.viewCell, kv::VIEW_CELL_SCALE, pixel)) << pixel.x << ", " << pixel.y;
        }
}

TEST_F(PointerTest, OnTheMiddleOfEachCellALabelsCellBoxAndItsHitTestAgree)
{
    auto *label = new kv::ViewObject();
    label->setLabel("REST");
    label->setDrawValue(false);
    label->setPosition(Vector(10, 3));
    const kv::Box box = label->getCellBox(); // (7, 2), 6 × 3 with its border
    const float cw = kv::VIEW_CELL_SCALE * 6.4f, ch = kv::VIEW_CELL_SCALE * 16.0f;
    int over = 0;
    for (float row = box.corner.y - 1; row <= box.corner.y + box.height; ++row)
        for (float column = box.corner.x - 1; column <= box.corner.x + box.width; ++column) {
            const Pointer pointer = Pointer::at(Vector((column + 0.5f) * cw, (row + 0.5f) * ch));
            EXPECT_EQ(column, pointer.viewCell.x);
            EXPECT_EQ(row, pointer.viewCell.y);
            EXPECT_EQ(pointer.isInViewCells(box), pointer.isOver(*label)) << column << ", " << row;
            over += pointer.isOver(*label) ? 1 : 0;
        }
    EXPECT_EQ(18, over);
    EXPECT_FALSE(Pointer().isOver(*label)) << "an unknown pointer is over nothing";
    EXPECT_FALSE(Pointer().isInViewCells(box));
}

TEST_F(PointerTest, InALetterboxedWindowThePointerIsInPicturePixelsAndTheBarsAreOffThePicture)
{
    // Half as wide: the picture shows at half its size, 350 × 768, between
    // bars of 384 pixels above and below.
    ASSERT_TRUE(x.resize(window, 350, 1536));
    const Pointer inside = moveTo(175, 384 + 100);
    EXPECT_TRUE(inside.onPicture);
    EXPECT_FLOAT_EQ(350.0f, inside.pixel.x);
    EXPECT_FLOAT_EQ(200.0f, inside.pixel.y);
    EXPECT_EQ(54.0f, inside.cell.x); // 54 × 6.4 = 345.6 ≤ 350 < 352
    EXPECT_EQ(12.0f, inside.cell.y);

    const Pointer above = moveTo(175, 100); // in the bar above the picture
    EXPECT_FALSE(above.onPicture);
    EXPECT_FLOAT_EQ(-568.0f, above.pixel.y);
    EXPECT_EQ(-36.0f, above.cell.y); // −36 × 16 = −576 ≤ −568 < −560
    EXPECT_LT(above.viewCell.y, 0.0f);

    const Pointer below = moveTo(20, 1536 - 10);
    EXPECT_FALSE(below.onPicture);
    EXPECT_GT(below.pixel.y, 1536.0f);
}
