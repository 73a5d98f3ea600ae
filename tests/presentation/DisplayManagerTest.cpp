// The window, the font, and where each cell's background, glyph and colour land.

#include "DisplaySupport.h"
#include "SfmlCompat.h"
#include "XInput.h"

#include <cstdlib>
#include <string>
#include <tuple>

using kvtest::DisplayTest;
using kvtest::PixelBox;

namespace {

// The full window, 700 × 1536 pixels, as a PixelBox (left and top included, right and bottom not).
// It is the size that StartingTwiceKeepsTheOneWindow expects a started window to have.
const PixelBox WHOLE_WINDOW{0, 0, 700, 1536};

/// The frame a plain rectangle and text drawable make at the given pixel
/// position, drawn by the test itself with its own copy of the font.
sf::Image referenceCell(sf::Vector2f glyphAt, unsigned glyphSize, float cellWidth, float cellHeight, char ch,
                        sf::Color color)
{
    // Both statics are set on the first call only, so the font is opened once for all cases. If
    // that first open fails, every later call reports the failure again.
    static sf::Font font;
    // The path is relative, so the font must lie in the directory DisplayTest set up with
    // linkRunFiles.
    static const bool loaded = kv::sfml::openFont(font, "kv-font.ttf");
    EXPECT_TRUE(loaded);
    // Draws into the display's own window, so readFrame can read the picture back. This needs a
    // started display.
    sf::RenderWindow &window = *DisplayManager::instance().getWindow();
    window.clear(sf::Color::Black);
    sf::RectangleShape background(sf::Vector2f(cellWidth, cellHeight));
    background.setFillColor(sf::Color::Black);
    // Places the background a tenth of a cell left and a fifth of a cell down from the glyph, as
    // cellBackground does. At scale 1.0 with the glyph at (19.2, 16) this gives (18.56, 19.2).
    background.setPosition(sf::Vector2f(glyphAt.x - cellWidth / 10, glyphAt.y + cellHeight / 5));
    window.draw(background);
    std::unique_ptr<sf::Text> text = kv::sfml::createText(font);
    text->setString(std::string(1, ch));
    text->setStyle(sf::Text::Bold);
    text->setCharacterSize(glyphSize);
    text->setFillColor(color);
    text->setPosition(glyphAt);
    window.draw(*text);
    // readFrame flushes the display's queue, which holds nothing here, and then captures the back
    // buffer.
    return kvtest::readFrame();
}

/// True when the pictures agree to within one level of smoothing on every pixel.
bool nearlySame(const sf::Image &a, const sf::Image &b)
{
    // Walks the size of a only, and leaves alpha out of the comparison.
    for (unsigned y = 0; y < a.getSize().y; ++y)
        for (unsigned x = 0; x < a.getSize().x; ++x) {
            const sf::Color p = kvtest::sfml::pixelAt(a, x, y), q = kvtest::sfml::pixelAt(b, x, y);
            // The channels are promoted to int before subtracting, so a difference can be negative
            // and std::abs applies.
            if (std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || std::abs(p.b - q.b) > 1)
                return false;
        }
    return true;
}

} // namespace

// Expects the singleton to hold no window at this point. Each call must then return quietly:
// drawChar returns -1, and nothing counts as a draw call.
TEST(DisplayManagerWithoutWindow, DrawsNothingAndPresentsNothing)
{
    DisplayManager &display = DisplayManager::instance();
    EXPECT_EQ(nullptr, display.getWindow());
    EXPECT_EQ(-1, display.drawChar(kv::Vector(1, 1), 'A', kv::Color::Red));
    display.drawText(kv::Vector(10, 1), "LIVES:", kv::Color::Red);
    display.present();
    display.flush();
    EXPECT_EQ(0, display.getDrawCallCount());
    EXPECT_FALSE(display.isStarted());
}

// The grid is 320 × 96 cells over 2048 × 1536 pixels. A cell is therefore 2048 / 320 = 6.4 by 1536
// / 96 = 16 pixels, times the scale: at 1.4 that is 8.96 by 22.4.
TEST(DisplayManagerWithoutWindow, GridConstantsAndCellSizes)
{
    DisplayManager &display = DisplayManager::instance();
    EXPECT_EQ(320, display.getColumns());
    EXPECT_EQ(96, display.getRows());
    EXPECT_EQ(2048.0f, display.getGridPixelWidth());
    EXPECT_EQ(1536.0f, display.getGridPixelHeight());
    EXPECT_EQ(1.0f, display.getCellScale());
    EXPECT_FLOAT_EQ(6.4f, display.getCellWidth());
    EXPECT_FLOAT_EQ(16.0f, display.getCellHeight());
    display.setCellScale(1.4f);
    EXPECT_FLOAT_EQ(8.96f, display.getCellWidth());
    EXPECT_FLOAT_EQ(22.4f, display.getCellHeight());
    // Puts the scale back, because the singleton keeps it for every later test.
    display.setCellScale(1.0f);
}

TEST(DisplayManagerWithoutWindow, WindowSizeForEachDesktop)
{
    struct Case {
        sf::Vector2u desktop, window;
    };
    // Below full size the cases keep the window's shape at nine tenths of the limiting side. For
    // 1920 × 1080: 0.9 × 1080 = 972 rows, and 972 × 700 / 1536 ≈ 443 columns. For 700 × 2000 the
    // width limits instead: 630 columns, then 630 × 1536 / 700 ≈ 1382 rows.
    const Case cases[] = {
        {{1280, 1600}, {700, 1536}}, // room for a title bar and panels: full size
        {{716, 1600}, {700, 1536}},
        {{3840, 2160}, {700, 1536}},
        {{1280, 1599}, {656, 1439}}, // a pixel short: nine tenths of the screen
        {{1920, 1080}, {443, 972}},
        {{1366, 768}, {315, 691}},
        {{700, 2000}, {630, 1382}}, // too narrow
        {{1, 1}, {1, 1}},           // never nothing at all
        {{0, 0}, {700, 1536}},      // a desktop that could not be measured
    };
    for (const Case &c : cases) {
        // Labels any failure with the desktop size that caused it.
        SCOPED_TRACE(std::to_string(c.desktop.x) + " x " + std::to_string(c.desktop.y));
        const sf::Vector2u size = DisplayManager::windowSizeFor(c.desktop);
        EXPECT_EQ(c.window.x, size.x);
        EXPECT_EQ(c.window.y, size.y);
    }
}

TEST(DisplayManagerWithoutWindow, NoDisplayIsReportedWithoutAborting)
{
    // Copies the test's own DISPLAY into a string, since the earlier cases overwrite or unset the
    // variable before the third case puts it back. getenv may return null, which becomes an empty
    // string.
    const std::string testDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    struct Case {
        const char *name;
        const char *display;
        const char *headless;
    };
    const Case cases[] = {
        {"DISPLAY=:12345", ":12345", nullptr},
        {"DISPLAY unset", nullptr, nullptr},
        {"KV_HEADLESS=1 on the test display", testDisplay.c_str(), "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrite flag 1 replaces any value already set.
        if (c.display)
            setenv("DISPLAY", c.display, 1);
        else
            unsetenv("DISPLAY");
        if (c.headless)
            setenv("KV_HEADLESS", c.headless, 1);
        int result = 0;
        // capture collects what start prints on standard output into output.out, and the lambda
        // stores start's return value.
        const kvtest::Captured output = kvtest::capture([&result] { result = DisplayManager::instance().start(); });
        EXPECT_EQ(-1, result);
        // The message must match exactly, trailing newline included.
        EXPECT_EQ("Error! Unable to allocate renderwindow\n", output.out);
        EXPECT_EQ(nullptr, DisplayManager::instance().getWindow());
        EXPECT_FALSE(DisplayManager::instance().isStarted());
        // After a failed start, drawing still refuses just as it does before any start.
        EXPECT_EQ(-1, DisplayManager::instance().drawChar(kv::Vector(1, 1), 'A', kv::Color::Red));
    }
}

TEST(DisplayManagerWithoutFont, KeepsTheWindowButDoesNotStart)
{
    kvtest::ScratchDir empty; // no kv-font.ttf here
    DisplayManager &display = DisplayManager::instance();
    int result = 0;
    const kvtest::Captured output = kvtest::capture([&] { result = display.start(); });
    EXPECT_EQ(-1, result);
    EXPECT_EQ("Error! Unable to load font 'kv-font.ttf'.\n", output.out);
    ASSERT_NE(nullptr, display.getWindow());
    EXPECT_TRUE(display.getWindow()->isOpen());
    EXPECT_FALSE(display.isStarted());
    // With a window present, drawChar returns 0 even though the display never counted as started.
    EXPECT_EQ(0, display.drawChar(kv::Vector(1, 1), 'A', kv::Color::Red));
    display.present();

    // The window exists, so starting again changes nothing: still not started.
    empty.linkRunFiles();
    // Start returns 0 as soon as a window exists, without trying the font again.
    EXPECT_EQ(0, display.start());
    EXPECT_FALSE(display.isStarted());
}

TEST_F(DisplayTest, StartingTwiceKeepsTheOneWindow)
{
    DisplayManager &display = DisplayManager::instance();
    sf::RenderWindow *window = display.getWindow();
    // A second start prints nothing and succeeds.
    const kvtest::Captured output = kvtest::capture([&] { EXPECT_EQ(0, display.start()); });
    EXPECT_EQ("", output.out);
    EXPECT_EQ(window, display.getWindow());
    // The window has its full size, which windowSizeFor gives only on a desktop large enough.
    EXPECT_EQ(700u, window->getSize().x);
    EXPECT_EQ(1536u, window->getSize().y);

    // Stop drops the window, and drawing then refuses as it did before start. The next fixture's
    // SetUp starts the display again.
    display.stop();
    EXPECT_EQ(nullptr, display.getWindow());
    EXPECT_FALSE(display.isStarted());
    EXPECT_EQ(-1, display.drawChar(kv::Vector(1, 1), 'A', kv::Color::Red));
}

TEST_F(DisplayTest, BackgroundCoversItsCellShiftedDownAndLeft)
{
    // View corner (2.7, -1.5) counts as (2, -1): world (5, 0) is grid cell (3, 1).
    kv::WorldManager::instance().setView(kv::Box(kv::Vector(2.7f, -1.5f), 320, 96));
    DisplayManager &display = DisplayManager::instance();
    struct Case {
        float scale;
        PixelBox black; // pixels whose centres lie inside the background
    };
    // Scale 1.0: (18.56, 19.2) to (24.96, 35.2). Scale 1.4: (25.984, 26.88) to (34.944, 49.28).
    const Case cases[] = {{1.0f, PixelBox{19, 19, 25, 35}}, {1.4f, PixelBox{26, 27, 35, 49}}};
    for (const Case &c : cases) {
        // The batched path and the per-cell path must paint the same pixels.
        for (bool batching : {true, false}) {
            SCOPED_TRACE(std::string("scale ") + std::to_string(c.scale) + (batching ? " batched" : " per cell"));
            display.setBatching(batching);
            // Blue makes the black background stand out from the cleared window.
            kvtest::clearWindow(sf::Color::Blue);
            display.setCellScale(c.scale);
            ASSERT_EQ(0, display.drawChar(kv::Vector(5, 0), ' ', kv::Color::Red));
            // The scale goes back to 1.0 before readFrame flushes, yet the 1.4 box is expected.
            // The cell therefore keeps the scale that was in effect when drawChar was called.
            display.setCellScale(1.0f);
            const sf::Image image = kvtest::readFrame();
            // Checks an 80 × 80 corner, which holds the whole cell at either scale. ASSERT stops
            // at the first wrong pixel.
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 80; ++x) {
                    const sf::Color expected = c.black.contains(x, y) ? sf::Color::Black : sf::Color::Blue;
                    ASSERT_EQ(expected, kvtest::sfml::pixelAt(image, x, y)) << "pixel (" << x << "," << y << ")";
                }
        }
    }
}

TEST_F(DisplayTest, GlyphLandsAtTheCellOriginInItsSize)
{
    kv::WorldManager::instance().setView(kv::Box(kv::Vector(2.7f, -1.5f), 320, 96));
    DisplayManager &display = DisplayManager::instance();
    struct Case {
        float scale;
        sf::Vector2f pixel; // the glyph's position
        unsigned size;
        float cellWidth, cellHeight;
    };
    // The glyph sits at the cell origin: 6.4 × 3 = 19.2 and 16 × 1 = 16. The character size is 12
    // at scale 1, and 17 at scale 1.4 (12 × 1.4 = 16.8).
    const Case cases[] = {
        {1.0f, sf::Vector2f(19.2f, 16.0f), 12, 6.4f, 16.0f},
        {1.4f, sf::Vector2f(26.88f, 22.4f), 17, 8.96f, 22.4f},
    };
    for (const Case &c : cases) {
        for (char ch : {'H', 'g', '@'}) {
            SCOPED_TRACE(std::string("scale ") + std::to_string(c.scale) + " character " + ch);
            // The reference is drawn first because referenceCell clears the same window that the
            // display then draws into.
            const sf::Image expected = referenceCell(c.pixel, c.size, c.cellWidth, c.cellHeight, ch, sf::Color::Green);
            kvtest::clearWindow();
            display.setCellScale(c.scale);
            display.drawChar(kv::Vector(5, 0), ch, kv::Color::Green);
            display.setCellScale(1.0f);
            const sf::Image drawn = kvtest::readFrame();
            // More than 10 lit pixels, so the two frames being compared are never both blank.
            EXPECT_GT(kvtest::countLit(drawn, WHOLE_WINDOW), 10);
            EXPECT_TRUE(nearlySame(expected, drawn));

            // Off by a tenth of a pixel, or one size off, is another picture.
            EXPECT_FALSE(nearlySame(
                referenceCell(c.pixel + sf::Vector2f(0.1f, 0), c.size, c.cellWidth, c.cellHeight, ch, sf::Color::Green),
                drawn));
            EXPECT_FALSE(
                nearlySame(referenceCell(c.pixel, c.size + 1, c.cellWidth, c.cellHeight, ch, sf::Color::Green), drawn));
            kvtest::clearWindow();
        }
    }
}

// Values 1 to 7 give red, green, yellow, blue, magenta, cyan and white. Any other value, including
// 8, -1 and 1000, must fall back to white.
TEST_F(DisplayTest, ColoursAndTheWhiteOfUnknownColours)
{
    DisplayManager &display = DisplayManager::instance();
    const std::tuple<int, sf::Color> cases[] = {
        {1, sf::Color(255, 0, 0)},        {2, sf::Color(0, 255, 0)},     {3, sf::Color(255, 255, 0)},
        {4, sf::Color(0, 0, 255)},        {5, sf::Color(255, 0, 255)},   {6, sf::Color(0, 255, 255)},
        {7, sf::Color(255, 255, 255)},    {8, sf::Color(255, 255, 255)}, {-1, sf::Color(255, 255, 255)},
        {1000, sf::Color(255, 255, 255)},
    };
    for (const auto &[value, color] : cases) {
        SCOPED_TRACE("colour " + std::to_string(value));
        // The cast reaches values outside the enum's named ones.
        display.drawChar(kv::Vector(10, 10), 'M', static_cast<kv::Color>(value));
        const sf::Image image = kvtest::readFrame();
        const PixelBox cell = kvtest::cellBackground(10, 10, 1.0f);
        int full = 0, lit = 0;
        // Scans 4 rows above the background and 2 columns to its right, because the glyph reaches
        // past the background there. For cell (10, 10) that is x 63 to 71 and y 159 to 178.
        for (int y = cell.top - 4; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right + 2; ++x) {
                const sf::Color p = kvtest::sfml::pixelAt(image, x, y);
                if (!(p.r || p.g || p.b))
                    continue;
                ++lit;
                full += p == color ? 1 : 0;
                // Smoothed edges are the same colour, only darker.
                EXPECT_TRUE((color.r || !p.r) && (color.g || !p.g) && (color.b || !p.b));
            }
        EXPECT_GT(lit, 20);
        EXPECT_GT(full, 5);
        kvtest::clearWindow();
    }

    // Black glyphs on their black background leave nothing to see.
    display.drawChar(kv::Vector(10, 10), 'M', kv::Color::Black);
    // Black glyphs are drawn over a black background, so the frame stays entirely dark.
    EXPECT_EQ(0, kvtest::countLit(kvtest::readFrame(), WHOLE_WINDOW));
}

TEST_F(DisplayTest, TheWindowOpensCentredOnTheScreen)
{
    kvtest::XInput x;
    ASSERT_TRUE(x.ok()) << x.error();
    // nativeHandle gives the window's id, which XInput uses to query its position.
    const unsigned long window = kv::sfml::nativeHandle(*DisplayManager::instance().getWindow());
    int width = 0, height = 0, left = 0, top = 0;
    ASSERT_TRUE(x.screenSize(width, height));
    ASSERT_TRUE(x.origin(window, left, top));
    // Integer division: the window is centred, with any odd pixel put on the right and bottom.
    EXPECT_EQ((width - 700) / 2, left);
    EXPECT_EQ((height - 1536) / 2, top);
}

TEST_F(DisplayTest, PresentShowsTheFrameAndClearsToBlack)
{
    DisplayManager &display = DisplayManager::instance();
    kvtest::XInput x;
    ASSERT_TRUE(x.ok()) << x.error();
    const unsigned long window = kv::sfml::nativeHandle(*display.getWindow());
    // Puts the window on the screen, so that grab reads what is actually shown.
    ASSERT_TRUE(x.placeOnScreen(window));
    for (int i = 0; i < 20; ++i)
        display.drawChar(kv::Vector(static_cast<float>(10 + i), 20), '#', kv::Color::Yellow);
    display.present();
    // Once present has run, the back buffer must already be black for the next frame.
    EXPECT_EQ(0, kvtest::countLit(kvtest::readFrame(), WHOLE_WINDOW)) << "the next frame starts black";

    const kvtest::WindowPixels shown = x.grab(window);
    ASSERT_FALSE(shown.empty());
    int yellow = 0, other = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int px = 0; px < shown.width; ++px) {
            const bool lit = shown.red(px, y) || shown.green(px, y) || shown.blue(px, y);
            const bool inRow = px >= 63 && px < 200 && y >= 320 && y < 340;
            // Yellow here means red equals green with no blue, inside the row's box. Any other lit
            // pixel counts as a fault.
            if (lit && inRow && shown.red(px, y) == shown.green(px, y) && !shown.blue(px, y))
                ++yellow;
            else if (lit)
                ++other;
        }
    EXPECT_GT(yellow, 200) << "the row of glyphs is on the screen";
    EXPECT_EQ(0, other);
}

TEST_F(DisplayTest, TextIsCentredOnItsPosition)
{
    DisplayManager &display = DisplayManager::instance();
    struct Case {
        std::string text;
        float firstColumn;
    };
    // drawText starts the text at x minus half its length, rounded down: 10 − 6 / 2 = 7, 10 − 5 /
    // 2 = 8, 10 − 1 / 2 = 10.
    const Case cases[] = {{"LIVES:", 7}, {"SCORE", 8}, {"X", 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        display.drawText(kv::Vector(10, 1), c.text, kv::Color::Cyan);
        const sf::Image centred = kvtest::readFrame();
        kvtest::clearWindow();
        for (std::size_t i = 0; i < c.text.size(); ++i)
            display.drawChar(kv::Vector(c.firstColumn + static_cast<float>(i), 1), c.text[i], kv::Color::Cyan);
        // The centred text must match the same characters drawn cell by cell, pixel for pixel.
        EXPECT_TRUE(kvtest::samePixels(centred, kvtest::readFrame(), WHOLE_WINDOW));
        kvtest::clearWindow();
    }

    display.present();
    display.drawText(kv::Vector(10, 1), "", kv::Color::Cyan);
    display.present();
    // A frame holding only an empty string makes no draw call.
    EXPECT_EQ(0, display.getDrawCallCount());
}
