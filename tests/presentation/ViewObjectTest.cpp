// Heads-up display items: their text, their frame, and the view events that change them.

#include "ViewObject.h"
#include "DisplaySupport.h"
#include "EventStep.h"
#include "EventView.h"

#include <climits>
#include <map>
#include <utility>

using kv::ViewObject;
using kvtest::DisplayTest;

namespace {

using Cells = std::map<std::pair<int, int>, char>; // (column, row) → character

/// The cells a view object should show: the text from a column on a row,
/// and optionally the frame around it.
Cells expectedCells(const std::string &text, int firstColumn, int row, bool framed)
{
    // Each text character goes to the map by its (column, row) key, so every cell holds at most
    // one character. The frame then uses keys the text never takes: rows row - 1 and row + 1, and
    // the two columns just outside the text.
    Cells cells;
    for (std::size_t i = 0; i < text.size(); ++i)
        cells[{firstColumn + static_cast<int>(i), row}] = text[i];
    if (framed) {
        // Worked example: " LIVES: 3 " from column 5 on row 1 runs to column 14, so left is 4 and
        // right is 15. That gives dashes on rows 0 and 2 over columns 5 to 14, bars at (4,1) and
        // (15,1), and corners at columns 4 and 15 on rows 0 and 2: a 12 by 3 block.
        const int left = firstColumn - 1;
        const int right = firstColumn + static_cast<int>(text.size());
        // The dashes stop one column short of each corner, so the corner loop below overwrites
        // none of them and the order of the two loops does not matter.
        for (int c = left + 1; c < right; ++c) {
            cells[{c, row - 1}] = '-';
            cells[{c, row + 1}] = '-';
        }
        cells[{left, row}] = '|';
        cells[{right, row}] = '|';
        for (int r : {row - 1, row + 1}) {
            cells[{left, r}] = '+';
            cells[{right, r}] = '+';
        }
    }
    return cells;
}

/// Draws the cells one by one at the view objects' scale: the picture to compare with.
sf::Image drawnCells(const Cells &cells, kv::Color color)
{
    // 1.4 is the scale the view objects draw at. It is put back to 1.0 before the picture is read,
    // so whoever calls this finds the display at its usual scale.
    DisplayManager &display = DisplayManager::instance();
    display.setCellScale(1.4f);
    for (const auto &[where, ch] : cells)
        display.drawChar(kv::Vector(static_cast<float>(where.first), static_cast<float>(where.second)), ch, color);
    display.setCellScale(1.0f);
    return kvtest::readFrame();
}

/// Compares the middles of the cells of an area, where only the cell's own glyph shows.
::testing::AssertionResult sameCells(const sf::Image &drawn, const sf::Image &expected)
{
    // Rows 0 to 5 and columns 0 to 30 take in every cell that any case below expects, such as "
    // LIVES: -5" ending at column 24 and frames reaching row 3. Stopping at the first differing
    // cell names that cell in the failure.
    for (int row = 0; row <= 5; ++row)
        for (int column = 0; column <= 30; ++column) {
            const kvtest::PixelBox middle =
                kvtest::cellMiddle(static_cast<float>(column), static_cast<float>(row), 1.4f);
            if (!kvtest::samePixels(drawn, expected, middle))
                return ::testing::AssertionFailure() << "cell (" << column << "," << row << ") differs";
        }
    return ::testing::AssertionSuccess();
}

// The object is made with new and never deleted by hand. Each test ends it by marking it for
// deletion and updating the world, or by stopping the world.
ViewObject *viewObject(const std::string &label, int value, kv::Vector where, bool border, bool drawValue = true)
{
    auto *object = new ViewObject();
    object->setLabel(label);
    object->setValue(value);
    object->setPosition(where);
    object->setBorder(border);
    object->setDrawValue(drawValue);
    object->setColor(kv::Color::Yellow);
    return object;
}

/// A view object that counts how often the world draws it.
class CountedView : public ViewObject {
public:
    // The count goes up before the call, and the base class still does the drawing, so what shows
    // on screen is the same as for a plain view object.
    int draw() override
    {
        ++draws;
        return ViewObject::draw();
    }
    int draws = 0;
};

} // namespace

TEST_F(DisplayTest, ViewObjectTextAndFrame)
{
    struct Case {
        const char *name;
        std::string label;
        int value;
        bool border, drawValue;
        kv::Vector where;
        Cells cells;
    };
    // The text is centred on the position, starting at x minus half its length, halved as an
    // integer. "LIVES: 3" has 8 characters at x 10, so it starts at 6. " LIVES: 9" cases follow
    // the same rule: "LIVES: -5" has 9 at x 20, giving 20 - 4 = 16. "GO" at x 10 starts at 9, and
    // its frame takes no padding because no value is drawn.
    const Case cases[] = {
        {"no border", "LIVES:", 3, false, true, kv::Vector(10, 1), expectedCells("LIVES: 3", 6, 1, false)},
        {"border", "LIVES:", 3, true, true, kv::Vector(10, 1), expectedCells(" LIVES: 3 ", 5, 1, true)},
        {"label only", "----------", 7, false, false, kv::Vector(10, 2), expectedCells("----------", 5, 2, false)},
        {"label only, border", "GO", 7, true, false, kv::Vector(10, 2), expectedCells("GO", 9, 2, true)},
        {"negative value", "LIVES:", -5, false, true, kv::Vector(20, 3), expectedCells("LIVES: -5", 16, 3, false)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ViewObject *object = viewObject(c.label, c.value, c.where, c.border, c.drawValue);
        EXPECT_EQ(0, object->draw());
        // The view object changes the cell scale while it draws, and it must leave it at 1.0 for
        // later drawing.
        EXPECT_EQ(1.0f, DisplayManager::instance().getCellScale());
        const sf::Image drawn = kvtest::readFrame();
        // Clearing here means the reference picture drawn next starts from an empty window and not
        // on top of the object's picture.
        kvtest::clearWindow();
        // This keeps two blank pictures from passing the cell comparison: more than 50 pixels must
        // be lit.
        EXPECT_GT(kvtest::countLit(drawn, kvtest::PixelBox{0, 0, 700, 200}), 50);
        EXPECT_TRUE(sameCells(drawn, drawnCells(c.cells, kv::Color::Yellow)));
        kvtest::clearWindow();
        // Deleting the object through the world keeps it out of the next case, where a world pass
        // would draw it again.
        kv::WorldManager::instance().markForDeletion(object);
        kv::WorldManager::instance().update();
    }
}

TEST_F(DisplayTest, ViewObjectStandsAtItsScreenPositionWhateverTheViewCorner)
{
    // The world position adds the view corner as it is; the display takes off its whole part.
    kv::WorldManager::instance().setView(kv::Box(kv::Vector(2.7f, -1.5f), 320, 96));
    ViewObject *object = viewObject("AB", 1, kv::Vector(10, 3), false);
    object->draw();
    const sf::Image drawn = kvtest::readFrame();
    kvtest::clearWindow();
    DisplayManager::instance().setCellScale(1.4f);
    // The reference gives drawText the text the object shows, label, space and value, at the
    // screen position plus the corner, at scale 1.4. The two pictures match over the whole area
    // only if the object added the corner as the display expects.
    DisplayManager::instance().drawText(kv::Vector(10.0f + 2.7f, 3.0f + -1.5f), "AB 1", kv::Color::Yellow);
    DisplayManager::instance().setCellScale(1.0f);
    EXPECT_TRUE(kvtest::samePixels(drawn, kvtest::readFrame(), kvtest::PixelBox{0, 0, 700, 1536}));
}

TEST(ViewObjectTest, ConstructedAtTheTopCentreOfTheView)
{
    auto *centred = new ViewObject();
    EXPECT_EQ("ViewObject", centred->getType());
    EXPECT_EQ(kv::Solidness::Intangible, centred->getSolidness());
    EXPECT_EQ(4, centred->getAltitude());
    // 160 is half of the view width 320 that the other tests here set.
    EXPECT_EQ(160.0f, centred->getPosition().x);
    EXPECT_EQ(1.0f, centred->getPosition().y);
    EXPECT_EQ("", centred->getLabel());
    EXPECT_EQ(0, centred->getValue());
    EXPECT_TRUE(centred->getDrawValue());
    EXPECT_TRUE(centred->getBorder());
    EXPECT_EQ(kv::Color::White, centred->getColor());

    // x is half the view width truncated toward zero: 101.9 gives 50, and -7 gives -3 where a
    // floor would give -4. The view corner (5, 5) does not move it. For 1e30 the expected x is
    // INT_MAX / 2, as if a width beyond int range were taken as INT_MAX before halving.
    const std::pair<float, float> widths[] = {{101.9f, 50.0f}, {7.0f, 3.0f}, {-7.0f, -3.0f}, {1e30f, 1073741823.0f}};
    for (const auto &[width, x] : widths) {
        kv::WorldManager::instance().setView(kv::Box(kv::Vector(5, 5), width, 96));
        EXPECT_EQ(x, (new ViewObject())->getPosition().x) << "view width " << width;
    }
    kv::WorldManager::instance().stop();
}

TEST(ViewObjectTest, ViewEventsByLabel)
{
    auto *score = new ViewObject();
    score->setLabel("SCORE:");
    score->setValue(100);
    auto *lives = new ViewObject();
    lives->setLabel("LIVES:");
    lives->setValue(3);
    auto *otherLives = new ViewObject();
    otherLives->setLabel("LIVES:");
    otherLives->setValue(9);

    // handleEvent returns 0 only when the event's label matches the object's. With true the number
    // is added to the value; with false it replaces it, so 110 becomes 10 below.
    const kv::EventView raise("SCORE:", 10, true);
    EXPECT_EQ(0, score->handleEvent(&raise));
    EXPECT_EQ(110, score->getValue());
    EXPECT_EQ(-1, lives->handleEvent(&raise));
    EXPECT_EQ(3, lives->getValue());

    const kv::EventView set("SCORE:", 10, false);
    EXPECT_EQ(0, score->handleEvent(&set));
    EXPECT_EQ(10, score->getValue());

    const kv::EventView lose("LIVES:", -1, true);
    // Every object whose label matches takes the change, so both "LIVES:" objects drop by one
    // while "SCORE:" stays at 10.
    for (ViewObject *object : {score, lives, otherLives})
        object->handleEvent(&lose);
    EXPECT_EQ(10, score->getValue());
    EXPECT_EQ(2, lives->getValue());
    EXPECT_EQ(8, otherLives->getValue());

    const kv::EventView caseDiffers("lives:", -1, true);
    // Labels match case for case. Any other event, including a plain Event that carries only the
    // view type, returns -1 and leaves the value alone.
    EXPECT_EQ(-1, lives->handleEvent(&caseDiffers));
    const kv::EventStep step;
    EXPECT_EQ(-1, lives->handleEvent(&step));
    kv::Event impostor; // the view type string on an event that is not a view event
    impostor.setType(kv::VIEW_EVENT);
    EXPECT_EQ(-1, lives->handleEvent(&impostor));
    EXPECT_EQ(2, lives->getValue());

    lives->setValue(INT_MAX);
    const kv::EventView gain("LIVES:", 1, true);
    EXPECT_EQ(0, lives->handleEvent(&gain));
    // INT_MAX + 1 comes out as INT_MIN: the value is not clamped.
    EXPECT_EQ(INT_MIN, lives->getValue()) << "a plain counter wraps round";
    kv::WorldManager::instance().stop();
}

TEST(ViewObjectTest, TextForEachSetting)
{
    ViewObject *object = new ViewObject();
    object->setLabel("LIVES:");
    object->setValue(-5);
    object->setBorder(false);
    // The border pads the text with a space on each side, but only when the value is drawn.
    // Without the value the text is the bare label either way.
    EXPECT_EQ("LIVES: -5", object->getText());
    object->setBorder(true);
    EXPECT_EQ(" LIVES: -5 ", object->getText());
    object->setDrawValue(false);
    EXPECT_EQ("LIVES:", object->getText());
    object->setBorder(false);
    EXPECT_EQ("LIVES:", object->getText());

    // Drawing without a window still restores the scale, and a frame far out still ends.
    object->setBorder(true);
    // This test has no display fixture. The position sits so far out that the frame's cells lie
    // beyond any int, and draw must still return 0 and end.
    object->setPosition(kv::Vector(1e30f, 1e30f));
    EXPECT_EQ(0, object->draw());
    EXPECT_EQ(1.0f, DisplayManager::instance().getCellScale());
    kv::WorldManager::instance().stop();
}

TEST_F(DisplayTest, TheWorldDrawsViewObjectsInEveryPass)
{
    auto *inside = new CountedView();
    inside->setLabel("IN");
    auto *outside = new CountedView();
    outside->setLabel("OUT");
    outside->setPosition(kv::Vector(-5000, -5000));
    kv::WorldManager::instance().draw();
    // Both objects are drawn four times in one world draw, the one at (-5000, -5000) as well. The
    // world leaves no view object out because of its place.
    EXPECT_EQ(4, inside->draws);
    EXPECT_EQ(4, outside->draws);
    EXPECT_EQ(1.0f, DisplayManager::instance().getCellScale());
}

TEST_F(DisplayTest, ViewObjectTellsTheCellsAndPixelsItCovers)
{
    struct Case {
        const char *name;
        std::string label;
        bool border, drawValue;
        kv::Vector where;
        kv::Vector viewCorner;
        kv::Box cells;
    };
    const Case cases[] = {
        {"no border", "LIVES:", false, true, kv::Vector(10, 1), kv::Vector(), kv::Box(kv::Vector(6, 1), 8, 1)},
        {"border", "LIVES:", true, true, kv::Vector(10, 1), kv::Vector(), kv::Box(kv::Vector(4, 0), 12, 3)},
        {"label only, border", "GO", true, false, kv::Vector(10, 2), kv::Vector(), kv::Box(kv::Vector(8, 1), 4, 3)},
        // The display takes the corner's whole part off: its fraction stays.
        {"fractional view corner", "AB", false, true, kv::Vector(10, 3), kv::Vector(2.5f, -1.5f),
         kv::Box(kv::Vector(8.5f, 2.5f), 4, 1)},
        {"nothing to draw", "", false, false, kv::Vector(10, 3), kv::Vector(), kv::Box(kv::Vector(10, 3), 0, 1)},
    };
    const sf::Color backdrop = sf::Color::Blue;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kv::WorldManager::instance().setView(kv::Box(c.viewCorner, 320, 96));
        ViewObject *object = viewObject(c.label, 7, c.where, c.border, c.drawValue);
        // The box matches the drawn cells: the border case grows " LIVES: 7 " (corner 5) by one
        // cell each way to (4, 0), 12 by 3. With the fractional corner, "AB 7" centred at 10
        // starts at 8, plus the corner's 0.5 left after its whole part is taken off.
        const kv::Box box = object->getCellBox();
        EXPECT_FLOAT_EQ(c.cells.corner.x, box.corner.x);
        EXPECT_FLOAT_EQ(c.cells.corner.y, box.corner.y);
        EXPECT_FLOAT_EQ(c.cells.width, box.width);
        EXPECT_FLOAT_EQ(c.cells.height, box.height);

        // Every pixel said to be covered is painted over the backdrop; every
        // black pixel, a cell's background, is said to be covered.
        kvtest::clearWindow(backdrop);
        object->draw();
        const sf::Image drawn = kvtest::readFrame();
        int covered = 0, wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x) {
                // Each pixel is tested at its centre, x + 0.5 and y + 0.5.
                const bool hit = object->coversPixel(kv::Vector(x + 0.5f, y + 0.5f));
                const sf::Color pixel = kvtest::sfml::pixelAt(drawn, x, y);
                covered += hit ? 1 : 0;
                // A pixel is wrong if it is said to be covered but still shows the blue backdrop,
                // or if it is black, a cell's background, but is not said to be covered.
                if ((hit && pixel == backdrop) || (!hit && pixel == sf::Color::Black))
                    ++wrong;
            }
        EXPECT_EQ(0, wrong);
        // An empty box, as in "nothing to draw", must cover no pixel at all.
        EXPECT_EQ(c.cells.width > 0, covered > 0);
        kvtest::clearWindow();
        kv::WorldManager::instance().markForDeletion(object);
        kv::WorldManager::instance().update();
    }
}
