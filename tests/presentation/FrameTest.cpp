// What a frame costs and what it shows: cells that cannot be seen are not
// queued, drawing into the window goes over the cells drawn before, black
// backgrounds that change no pixel are left out, and a frame the same as the
// one on screen is not drawn again, unless the window lost its picture.

#include "DisplaySupport.h"
#include "InputManager.h"
#include "SfmlCompat.h"
#include "SfmlTestCompat.h"
#include "Sprite.h"
#include "XInput.h"

#include <cstdlib>
#include <functional>

using kvtest::DisplayTest;
using kvtest::PixelBox;

namespace {

const PixelBox WHOLE_WINDOW{0, 0, 700, 1536};

/// An engine user's own drawing: a red square over the whole of cell (10, 10).
void drawRedSquareOverCell10x10(sf::RenderTarget &target)
{
    sf::RectangleShape mark(sf::Vector2f(40, 40));
    mark.setPosition(sf::Vector2f(50, 150));
    mark.setFillColor(sf::Color::Red);
    target.draw(mark);
}

/// Draws cells with a rectangle and a text drawable each, nothing culled or
/// left out: what drawChar must paint.
void drawCellsItself(const std::vector<std::pair<kv::Vector, char>> &cells, sf::Color color)
{
    static sf::Font font;
    static const bool loaded = kv::sfml::openFont(font, "kv-font.ttf");
    ASSERT_TRUE(loaded);
    sf::RenderWindow &window = *DisplayManager::instance().getWindow();
    window.clear(sf::Color::Black);
    sf::RectangleShape background(sf::Vector2f(6.4f, 16.0f));
    background.setFillColor(sf::Color::Black);
    std::unique_ptr<sf::Text> text = kv::sfml::createText(font);
    text->setStyle(sf::Text::Bold);
    text->setCharacterSize(12);
    text->setFillColor(color);
    for (const auto &[where, ch] : cells) {
        background.setPosition(sf::Vector2f(6.4f * where.x - 0.64f, 16.0f * where.y + 3.2f));
        window.draw(background);
        text->setString(std::string(1, ch));
        text->setPosition(sf::Vector2f(6.4f * where.x, 16.0f * where.y));
        window.draw(*text);
    }
}

/// True when the pictures agree to within one level of smoothing on every pixel
/// (a text drawable's transform and a pre-placed quad may round an edge apart).
bool nearlySame(const sf::Image &a, const sf::Image &b)
{
    for (int y = 0; y < static_cast<int>(a.getSize().y); ++y)
        for (int x = 0; x < static_cast<int>(a.getSize().x); ++x) {
            const sf::Color p = kvtest::sfml::pixelAt(a, x, y), q = kvtest::sfml::pixelAt(b, x, y);
            if (std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1)
                return false;
        }
    return true;
}

/// Counts the pixels the screen shows in a box of the window lit in a colour
/// (its smoothed edges included: those are darker, with the same channels lit).
int shownPixels(const kvtest::WindowPixels &shown, PixelBox box, sf::Color color)
{
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const bool r = shown.red(x, y), g = shown.green(x, y), b = shown.blue(x, y);
            count += (r || g || b) && r == (color.r != 0) && g == (color.g != 0) && b == (color.b != 0);
        }
    return count;
}

/// A row of yellow glyphs on row 20, columns 10 to 29.
void drawYellowRow()
{
    for (int i = 0; i < 20; ++i)
        DisplayManager::instance().drawChar(kv::Vector(static_cast<float>(10 + i), 20), '#', kv::Color::Yellow);
}
const PixelBox YELLOW_ROW{63, 320, 200, 340};

/// The real window, on the screen where its pixels can be read back.
class ShownFrameTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        ASSERT_TRUE(x.ok()) << x.error();
        window = kv::sfml::nativeHandle(*DisplayManager::instance().getWindow());
        ASSERT_TRUE(x.placeOnScreen(window));
    }

    /// Presents the yellow row until the display stops drawing it again.
    void showYellowRowUntilKept()
    {
        DisplayManager &display = DisplayManager::instance();
        for (int frame = 0; frame < 3; ++frame) {
            drawYellowRow();
            display.present();
        }
        ASSERT_FALSE(display.wasLastFrameDrawn());
    }

    int yellowShown() { return shownPixels(x.grab(window), YELLOW_ROW, sf::Color::Yellow); }

    kvtest::XInput x;
    unsigned long window = 0;
};

} // namespace

TEST_F(DisplayTest, OnlyCellsThatCanBeSeenAreQueued)
{
    DisplayManager &display = DisplayManager::instance();
    display.present();

    // A sprite as large as a hostile file may make it: millions of cells, of
    // which only the window's 110 × 96 or so can be seen.
    constexpr int SIDE = 3000;
    kv::Sprite huge(1);
    huge.addFrame(kv::Frame(SIDE, SIDE, std::string(static_cast<std::size_t>(SIDE) * SIDE, 'x')));
    EXPECT_EQ(0, huge.draw(0, kv::Vector(SIDE / 2 - 40, SIDE / 2 - 30)));
    EXPECT_GT(display.getQueuedCellCount(), 100 * 90);
    EXPECT_LT(display.getQueuedCellCount(), 120 * 106);
    EXPECT_EQ(0, display.drawChar(kv::Vector(-5000, 7), 'A', kv::Color::Red)) << "unseen, yet drawn without fault";
    EXPECT_EQ(0, display.drawChar(kv::Vector(std::nanf(""), 7), 'A', kv::Color::Red));
    display.present();

    // Cells reaching past every edge of the window, at whole and fractional
    // places, paint what drawing each of them in full paints.
    std::vector<std::pair<kv::Vector, char>> cells;
    for (float column = -4; column < 116; column += 1.0f)
        for (float row : {-1.5f, -1.0f, 0.0f, 47.0f, 94.6f, 95.0f, 96.0f})
            cells.push_back({kv::Vector(column + (row < 1 ? 0.3f : 0.0f), row),
                             static_cast<char>('A' + (static_cast<int>(column) + 4) % 26)});
    for (float row = -2; row < 98; row += 1.0f)
        for (float column : {-1.5f, -1.0f, 0.0f, 108.0f, 108.6f, 109.0f, 110.0f})
            cells.push_back({kv::Vector(column, row), 'M'});
    drawCellsItself(cells, sf::Color::Green);
    const sf::Image expected = kvtest::readFrame();
    display.present();
    for (const auto &[where, ch] : cells)
        display.drawChar(where, ch, kv::Color::Green);
    const sf::Image drawn = kvtest::readFrame();
    EXPECT_GT(kvtest::countLit(drawn, WHOLE_WINDOW), 10000);
    EXPECT_TRUE(nearlySame(expected, drawn));
    display.present();
}

TEST_F(DisplayTest, DrawingIntoTheWindowGoesOverEarlierCells)
{
    DisplayManager &display = DisplayManager::instance();
    display.present();
    const PixelBox cell = kvtest::cellMiddle(10, 10, 1.0f);

    // The engine user's own drawing after a cell covers it ...
    display.drawChar(kv::Vector(10, 10), '#', kv::Color::Yellow);
    drawRedSquareOverCell10x10(*display.getWindow());
    sf::Image image = kvtest::readFrame();
    EXPECT_EQ(cell.width() * cell.height(), kvtest::countOf(image, cell, sf::Color::Red))
        << "the cell was drawn over the rectangle drawn after it";

    // ... and a cell after it covers that, background and all.
    display.drawChar(kv::Vector(10, 10), ' ', kv::Color::Yellow);
    EXPECT_EQ(0, kvtest::countLit(kvtest::readFrame(), cell));
    display.present();

    // A window read back before the frame is shown holds the cells drawn so far.
    display.drawChar(kv::Vector(10, 10), '#', kv::Color::Yellow);
    sf::Image read;
    ASSERT_TRUE(kvtest::sfml::captureWindow(*display.getWindow(), read));
    EXPECT_GT(kvtest::countLit(read, kvtest::cellBackground(10, 10, 1.0f)), 10);
    display.present();
}

TEST_F(DisplayTest, DrawingThroughAPointerTakenLongBeforeGoesOverTheCellsDrawnSince)
{
    DisplayManager &display = DisplayManager::instance();
    sf::RenderWindow *held = display.getWindow();
    for (int frame = 0; frame < 3; ++frame)
        display.present();
    const PixelBox cell = kvtest::cellMiddle(10, 10, 1.0f);

    // No fresh getWindow() between the cell and the drawing over it.
    display.drawChar(kv::Vector(10, 10), '#', kv::Color::Yellow);
    drawRedSquareOverCell10x10(*held);
    display.drawChar(kv::Vector(20, 20), '#', kv::Color::Yellow);
    const sf::Image image = kvtest::readFrame();
    EXPECT_EQ(cell.width() * cell.height(), kvtest::countOf(image, cell, sf::Color::Red))
        << "the cell was drawn over the rectangle drawn after it";
    EXPECT_GT(kvtest::countLit(image, kvtest::cellMiddle(20, 20, 1.0f)), 5) << "the later cell is missing";
    display.present();
}

TEST_F(DisplayTest, LeftOutBackgroundsChangeNoPixel)
{
    DisplayManager &display = DisplayManager::instance();
    struct Case {
        const char *name;
        kv::Vector corner;
        std::function<void()> draw;
    };
    auto cell = [&display](float x, float y, char ch, kv::Color color, float scale = 1.0f) {
        display.setCellScale(scale);
        display.drawChar(kv::Vector(x, y), ch, color);
        display.setCellScale(1.0f);
    };
    const Case cases[] = {
        {"a space over a glyph", kv::Vector(0, 0),
         [&] { cell(10, 10, 'M', kv::Color::Red), cell(10, 10, ' ', kv::Color::Red); }},
        {"a row of glyphs, then spaces half a cell along", kv::Vector(0, 0),
         [&] {
             for (int i = 0; i < 30; ++i)
                 cell(static_cast<float>(5 + i), 12, '@', kv::Color::Cyan);
             for (int i = 0; i < 30; ++i)
                 cell(5.5f + static_cast<float>(i), 12, ' ', kv::Color::Cyan);
         }},
        {"rows drawn bottom up, a third of a row apart", kv::Vector(0, 0),
         [&] {
             for (int row = 20; row > 0; --row)
                 for (int i = 0; i < 20; ++i)
                     cell(static_cast<float>(i), static_cast<float>(row) / 3.0f, 'g', kv::Color::Green);
         }},
        {"glyphs right to left", kv::Vector(0, 0),
         [&] {
             for (int i = 40; i > 0; --i)
                 cell(static_cast<float>(i) * 0.7f, 30, "Wg|"[i % 3], kv::Color::Magenta);
         }},
        {"a view object's big glyphs under small cells", kv::Vector(2.7f, -1.5f),
         [&] {
             for (int i = 0; i < 12; ++i)
                 cell(static_cast<float>(10 + i), 5, 'H', kv::Color::White, 1.4f);
             for (int i = 0; i < 30; ++i)
                 cell(static_cast<float>(12 + i), 7.5f, i % 2 ? ' ' : '.', kv::Color::Blue);
         }},
        {"small glyphs under a view object's text", kv::Vector(-3.2f, 4.9f),
         [&] {
             for (int i = 0; i < 30; ++i)
                 cell(static_cast<float>(12 + i), 11, 'Q', kv::Color::Yellow);
             for (int i = 0; i < 12; ++i)
                 cell(static_cast<float>(10 + i), 8.2f, i % 3 ? ' ' : 'x', kv::Color::White, 1.4f);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kv::WorldManager::instance().setView(kv::Box(c.corner, 320, 96));
        display.setFullRedraw(true);
        display.present();
        c.draw();
        const sf::Image everyBackground = kvtest::readFrame();
        display.present();
        display.setFullRedraw(false);
        display.present();
        c.draw();
        const sf::Image fewerBackgrounds = kvtest::readFrame();
        display.present();
        EXPECT_TRUE(kvtest::samePixels(everyBackground, fewerBackgrounds, WHOLE_WINDOW));
    }
    // In the first case the space's background hides the glyph within its cell.
    display.present();
    cell(10, 10, 'M', kv::Color::Red);
    cell(10, 10, ' ', kv::Color::Red);
    EXPECT_EQ(0, kvtest::countLit(kvtest::readFrame(), kvtest::cellBackground(10, 10, 1.0f)));
}

TEST_F(ShownFrameTest, UnchangedFramesAreNotDrawnAgainAndAChangeIsShownAtOnce)
{
    DisplayManager &display = DisplayManager::instance();
    // Set-up handed the window out: that frame's picture is unknown, so the
    // next is drawn as well.
    for (int frame = 0; frame < 2; ++frame) {
        drawYellowRow();
        display.present();
        EXPECT_TRUE(display.wasLastFrameDrawn());
    }
    for (int frame = 0; frame < 5; ++frame) {
        drawYellowRow();
        display.present();
        EXPECT_FALSE(display.wasLastFrameDrawn());
        EXPECT_EQ(0, display.getDrawCallCount());
    }
    EXPECT_GT(yellowShown(), 200) << "the window still shows the frame";

    // One cell changes: the next present shows it.
    drawYellowRow();
    display.drawChar(kv::Vector(15, 20), '#', kv::Color::Red);
    display.present();
    EXPECT_TRUE(display.wasLastFrameDrawn());
    const kvtest::WindowPixels shown = x.grab(window);
    EXPECT_GT(shownPixels(shown, PixelBox{95, 320, 102, 340}, sf::Color::Red), 5);
    EXPECT_GT(shownPixels(shown, YELLOW_ROW, sf::Color::Yellow), 150);

    // The same cells moved by a fraction of a cell are another picture.
    for (int i = 0; i < 20; ++i)
        display.drawChar(kv::Vector(static_cast<float>(10 + i) + 0.5f, 20), '#', kv::Color::Yellow);
    display.present();
    EXPECT_TRUE(display.wasLastFrameDrawn());

    // An empty frame after a full one is drawn: the window turns black.
    display.present();
    EXPECT_TRUE(display.wasLastFrameDrawn());
    EXPECT_EQ(0, yellowShown());
    display.present();
    EXPECT_FALSE(display.wasLastFrameDrawn());

    // Handing the window out draws that frame and the next in full.
    showYellowRowUntilKept();
    drawYellowRow();
    (void)display.getWindow();
    display.present();
    EXPECT_TRUE(display.wasLastFrameDrawn());
    drawYellowRow();
    display.present();
    EXPECT_TRUE(display.wasLastFrameDrawn());
    drawYellowRow();
    display.present();
    EXPECT_FALSE(display.wasLastFrameDrawn());

    // The reference path draws every frame.
    display.setFullRedraw(true);
    drawYellowRow();
    display.present();
    EXPECT_TRUE(display.wasLastFrameDrawn());
    display.setFullRedraw(false);
}

TEST_F(ShownFrameTest, EmptyFramesInARowAreKeptToo)
{
    // Two frames without a single cell are the same frame; comparing them must
    // not read the cells of either.
    DisplayManager &display = DisplayManager::instance();
    for (int frame = 0; frame < 3; ++frame)
        display.present();
    EXPECT_FALSE(display.wasLastFrameDrawn());
}

TEST_F(ShownFrameTest, AWindowThatLostItsPictureIsDrawnAgain)
{
    DisplayManager &display = DisplayManager::instance();
    kv::InputManager &input = kv::InputManager::instance();

    showYellowRowUntilKept();
    ASSERT_TRUE(x.coverAndUncover(window));
    EXPECT_EQ(0, yellowShown()) << "uncovering gave the window's pixels back";
    drawYellowRow();
    display.present();
    EXPECT_TRUE(display.wasLastFrameDrawn()) << "exposed";
    EXPECT_GT(yellowShown(), 200);

    showYellowRowUntilKept();
    ASSERT_TRUE(x.dropFocus());
    ASSERT_TRUE(x.focus(window));
    input.pollInput();
    drawYellowRow();
    display.present();
    EXPECT_TRUE(display.wasLastFrameDrawn()) << "focus regained";

    showYellowRowUntilKept();
    ASSERT_TRUE(x.resize(window, 690, 1500));
    input.pollInput();
    drawYellowRow();
    display.present();
    EXPECT_TRUE(display.wasLastFrameDrawn()) << "resized";
}
