#ifndef KV_DISPLAY_SUPPORT_H
#define KV_DISPLAY_SUPPORT_H

// Shared by the presentation tests: a started display in a scratch directory
// holding the run files, frames read back from the window, and the pixel
// geometry of a cell.

#include "DisplayManager.h"
#include "SfmlTestCompat.h"
#include "TestSupport.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kvtest {

/// Draws what was queued and reads the back buffer, before it is shown.
inline sf::Image readFrame()
{
    DisplayManager &display = DisplayManager::instance();
    display.flush();
    sf::Image image;
    EXPECT_TRUE(kvtest::sfml::captureWindow(*display.getWindow(), image));
    return image;
}

/// Starts the next picture on a window of one colour without showing anything.
inline void clearWindow(sf::Color color = sf::Color::Black)
{
    DisplayManager::instance().flush();
    DisplayManager::instance().getWindow()->clear(color);
}

/// Every test starts the real display in a directory with the font.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch.linkRunFiles();
        ASSERT_EQ(0, DisplayManager::instance().start()) << "no window under this display";
        ASSERT_TRUE(DisplayManager::instance().isStarted());
        clearWindow(); // a new window's buffer holds nothing defined
    }

    /// Frees the objects a test made; the world owns them.
    void TearDown() override { kv::WorldManager::instance().stop(); }

    ScratchDir scratch;
};

/// A rectangle of pixels: left and top included, right and bottom not.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

/// The pixels whose centres lie inside the rectangle [x, x + w) × [y, y + h):
/// the ones a filled rectangle there paints.
inline PixelBox coveredPixels(float x, float y, float w, float h)
{
    PixelBox box;
    box.left = static_cast<int>(std::ceil(x - 0.5f));
    box.top = static_cast<int>(std::ceil(y - 0.5f));
    box.right = static_cast<int>(std::ceil(x + w - 0.5f));
    box.bottom = static_cast<int>(std::ceil(y + h - 0.5f));
    return box;
}

/// Where the opaque background of the cell at grid position (gx, gy) lands at a scale.
inline PixelBox cellBackground(float gx, float gy, float scale)
{
    const float cw = scale * 2048.0f / 320.0f;
    const float ch = scale * 1536.0f / 96.0f;
    return coveredPixels(cw * gx - cw / 10, ch * gy + ch / 5, cw, ch);
}

/// The part of a cell's background that no neighbouring cell paints over and
/// no neighbouring glyph reaches, so what is seen there belongs to the cell.
/// Glyphs are a little wider than cells and sit right of the background's
/// centre (the background is shifted a tenth of a cell left), hence the right
/// part. SFML 3 draws bold glyphs a pixel wider on each side than SFML 2.5 (it
/// sizes the quad to the emboldened bitmap), so a glyph reaches half a cell
/// into the next one: the part starts beyond that.
inline PixelBox cellMiddle(float gx, float gy, float scale)
{
    const float cw = scale * 2048.0f / 320.0f;
    const float ch = scale * 1536.0f / 96.0f;
    return coveredPixels(cw * gx + 0.55f * cw, ch * gy + ch / 5 + 0.2f * ch, 0.3f * cw, 0.6f * ch);
}

/// The smallest box around the pixels that differ from black; empty when all are black.
inline PixelBox litPixels(const sf::Image &image, PixelBox within)
{
    PixelBox lit{within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y) {
        for (int x = within.left; x < within.right; ++x) {
            const sf::Color c = kvtest::sfml::pixelAt(image, x, y);
            if (c.r || c.g || c.b) {
                lit.left = std::min(lit.left, x);
                lit.top = std::min(lit.top, y);
                lit.right = std::max(lit.right, x + 1);
                lit.bottom = std::max(lit.bottom, y + 1);
            }
        }
    }
    if (lit.right <= lit.left)
        return PixelBox{};
    return lit;
}

/// Number of pixels of the box whose colour passes the test.
template <class Test>
int countWhere(const sf::Image &image, PixelBox box, Test test)
{
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            count += test(kvtest::sfml::pixelAt(image, x, y)) ? 1 : 0;
    return count;
}

/// Number of pixels of the box that are not black.
inline int countLit(const sf::Image &image, PixelBox box)
{
    return countWhere(image, box, [](sf::Color c) { return c.r || c.g || c.b; });
}

/// Number of pixels of the box that are exactly the colour.
inline int countOf(const sf::Image &image, PixelBox box, sf::Color colour)
{
    return countWhere(image, box, [colour](sf::Color c) { return c == colour; });
}

/// True when both pictures hold the same pixels in the box.
inline bool samePixels(const sf::Image &a, const sf::Image &b, PixelBox box)
{
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (kvtest::sfml::pixelAt(a, x, y) != kvtest::sfml::pixelAt(b, x, y))
                return false;
    return true;
}

} // namespace kvtest

#endif
