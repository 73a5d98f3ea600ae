// Screenshots: the PNG file holds the pixels the screen shows, whether the
// last frame was drawn in full, in parts or kept, at the picture's own size in
// a resized window; and each way it can fail says why in the log.

#include "DisplayManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "SfmlTestCompat.h"
#include "ShownDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using kv::Color;
using kv::Vector;

/// Rows of text in every colour, a block that walks a cell a frame, and a
/// line of larger cells.
void drawScene(int frame)
{
    DisplayManager &display = DisplayManager::instance();
    const std::string text = "Sphinx of black quartz, judge my vow! 0123456789 #@%&*+=-_|/\\";
    for (int row = 4; row < 80; row += 2)
        for (int column = 0; column < 109; ++column)
            display.drawChar(Vector(static_cast<float>(column), static_cast<float>(row)),
                             text[(column + row) % text.size()], static_cast<Color>(1 + (column / 5 + row) % 7));
    const float step = static_cast<float>(frame);
    for (int dx = 0; dx < 3; ++dx)
        display.drawChar(Vector(20 + step + static_cast<float>(dx), 85), '#', Color::Green);
    display.setCellScale(1.4f);
    display.drawText(Vector(30, 1), "SCORE 1200", Color::Yellow);
    display.setCellScale(1.0f);
}

// Drawn into another target, the same cells may round an anti-aliased glyph
// edge a level or two apart.
constexpr int LEVELS_OF_ROUNDING = 2;

/// A PNG file's pixels, as a window's are read.
kvtest::WindowPixels readPng(const std::string &path)
{
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(path)) << path;
    kvtest::WindowPixels pixels;
    pixels.width = static_cast<int>(image.getSize().x);
    pixels.height = static_cast<int>(image.getSize().y);
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color pixel = kvtest::sfml::pixelAt(image, x, y);
            pixels.rgb.insert(pixels.rgb.end(), {pixel.r, pixel.g, pixel.b});
        }
    return pixels;
}

std::string difference(const kvtest::WindowPixels &png, const kvtest::WindowPixels &screen)
{
    return kvtest::differenceBeyond(png, screen, LEVELS_OF_ROUNDING);
}

class ScreenshotTest : public kvtest::ShownDisplayTest {
protected:
    void SetUp() override
    {
        ShownDisplayTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(x.resize(window, 700, 1536));
        kv::InputManager::instance().pollInput();
    }

    std::string file(const std::string &name) const { return scratch.path() + "/" + name; }
};

} // namespace

TEST_F(ScreenshotTest, ThePngHoldsThePixelsOnScreenHoweverTheFrameWasShown)
{
    DisplayManager &display = DisplayManager::instance();
    struct Way {
        const char *name;
        int scene;
        bool fullRedraw;
        bool drawn, inParts; ///< how present() shows it where the window keeps its picture
    };
    // The scenes' frames differ in three cells only. A frame drawn in full on
    // request is swapped to the screen; where the window keeps its picture,
    // the frame after it puts the whole picture into the back buffer, and
    // the one after that is drawn in parts.
    const Way ways[] = {{"drawn in full on request", 0, true, true, false},
                        {"kept after a full redraw", 0, false, false, false},
                        {"drawn in full", 1, false, true, false},
                        {"drawn in parts", 2, false, true, true},
                        {"kept after parts", 2, false, false, false}};
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        display.setFullRedraw(way.fullRedraw);
        drawScene(way.scene);
        display.present();
        display.setFullRedraw(false);
        EXPECT_EQ(way.drawn, display.wasLastFrameDrawn());
        EXPECT_EQ(way.inParts && display.keepsPicture(), display.wasLastFrameDrawnInParts());
        const std::string shot = file(std::string(way.name) + ".png");
        ASSERT_EQ(0, display.saveScreenshot(shot));
        EXPECT_EQ("", difference(readPng(shot), x.grab(window)));
    }
    // The screenshots changed nothing the next frame builds on.
    drawScene(3);
    display.present();
    if (display.keepsPicture()) {
        EXPECT_TRUE(display.wasLastFrameDrawnInParts());
    }
    ASSERT_EQ(0, display.saveScreenshot(file("after.png")));
    EXPECT_EQ("", difference(readPng(file("after.png")), x.grab(window)));
}

TEST_F(ScreenshotTest, InAResizedWindowItIsThePictureAtItsOwnSizeWithoutTheBars)
{
    DisplayManager &display = DisplayManager::instance();
    drawScene(0);
    display.present();
    ASSERT_EQ(0, display.saveScreenshot(file("full-size.png")));
    const kvtest::WindowPixels fullSize = readPng(file("full-size.png"));

    // Half as wide: the picture shows at half its size between black bars.
    ASSERT_TRUE(x.resize(window, 350, 1536));
    kv::InputManager::instance().pollInput();
    drawScene(0);
    display.present();
    ASSERT_EQ(0, display.saveScreenshot(file("letterboxed.PNG")));
    const kvtest::WindowPixels letterboxed = readPng(file("letterboxed.PNG"));
    ASSERT_EQ(700, letterboxed.width);
    ASSERT_EQ(1536, letterboxed.height);
    EXPECT_EQ("", kvtest::differenceBeyond(fullSize, letterboxed, 0)) << "the same picture, pixel for pixel";
}

TEST_F(ScreenshotTest, WhenItCannotBeWrittenTheLogSaysWhichFileAndWhy)
{
    ASSERT_EQ(0, kv::LogManager::instance().start());
    kv::LogManager::instance().setAutoFlush(true);
    std::filesystem::create_directory(file("folder.png"));
    struct Case {
        std::string file;
        std::string why;
    };
    const Case cases[] = {
        {file("missing/shot.png"), "the folder " + file("missing") + " does not exist"},
        {file("folder.png"), "it is a folder"},
        {file("shot.bmp"), "its name does not end in .png"},
        {"", "no file name was given"},
        {"/proc/shot.png", "No such file or directory"},
    };
    DisplayManager &display = DisplayManager::instance();
    drawScene(0);
    display.present();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::size_t before = scratch.read("kavrin.log").size();
        EXPECT_EQ(-1, display.saveScreenshot(c.file));
        EXPECT_EQ("Error: the screenshot '" + c.file + "' was not written: " + c.why + ".\n",
                  scratch.read("kavrin.log").substr(before));
        EXPECT_FALSE(std::filesystem::is_regular_file(c.file));
    }
    kv::LogManager::instance().stop();
}

TEST(ScreenshotWithoutWindowTest, IsRefusedWithItsReasonInTheLog)
{
    kvtest::ScratchDir scratch;
    ASSERT_EQ(0, kv::LogManager::instance().start());
    kv::LogManager::instance().setAutoFlush(true);
    EXPECT_EQ(-1, DisplayManager::instance().saveScreenshot("shot.png"));
    EXPECT_NE(
        std::string::npos,
        scratch.read("kavrin.log").find("Error: the screenshot 'shot.png' was not written: there is no window.\n"));
    EXPECT_FALSE(std::filesystem::exists(scratch.path() + "/shot.png"));
    kv::LogManager::instance().stop();
}
