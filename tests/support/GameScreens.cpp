#include "GameScreens.h"

#include "Color.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace kvtest {

namespace {

constexpr float PICTURE_HEIGHT = 1536.0f;

int colour(kv::Color c) { return static_cast<int>(c); }

// The start picture: 104 x 28 cells centred on (55, 40).
const Region START_PICTURE = cells(3, 26, 106, 53);
// Everything above the start picture.
const Region ABOVE_START_PICTURE = {0, 0, 700, 400};
// The two halves of the game-over picture, 84 x 14 cells centred on (50, 50).
const Region GAME_OVER_LEFT = cells(8, 43, 49, 56);
const Region GAME_OVER_RIGHT = cells(50, 43, 91, 56);

/// How many pixels of a colour a scaled-down picture shows where the full
/// picture shows the given number: the area shrinks by the square of the
/// scale, and smoothing dims the edges of thin strokes below what reads as lit.
int scaledCount(const Screenshot &shot, int fullSizeCount)
{
    const float scale = pictureScale(shot);
    if (scale >= 1.0f)
        return fullSizeCount;
    constexpr float LOST_TO_SMOOTHING = 0.5f;
    return static_cast<int>(static_cast<float>(fullSizeCount) * scale * scale * LOST_TO_SMOOTHING);
}

/// Pixels of the colour in a region of the picture.
int countIn(const Screenshot &shot, Region picture, kv::Color c)
{
    return shot.count(inWindow(shot, picture), colour(c));
}

} // namespace

Region cells(float left, float top, float right, float bottom)
{
    constexpr float CELL_WIDTH = 6.4f, CELL_HEIGHT = 16.0f;
    return {static_cast<int>(std::floor(left * CELL_WIDTH)), static_cast<int>(std::floor(top * CELL_HEIGHT)),
            static_cast<int>(std::ceil((right + 1) * CELL_WIDTH)),
            static_cast<int>(std::ceil((bottom + 1) * CELL_HEIGHT))};
}

const Region HEADS_UP = {20, 20, 680, 70};
const Region GROUND = cells(0, 79, 108, 80);

float pictureScale(const Screenshot &shot) { return static_cast<float>(shot.height()) / PICTURE_HEIGHT; }

Region inWindow(const Screenshot &shot, Region picture)
{
    const float scale = pictureScale(shot);
    if (scale == 1.0f)
        return picture;
    return {static_cast<int>(std::floor(static_cast<float>(picture.left) * scale)),
            static_cast<int>(std::floor(static_cast<float>(picture.top) * scale)),
            static_cast<int>(std::ceil(static_cast<float>(picture.right) * scale)),
            static_cast<int>(std::ceil(static_cast<float>(picture.bottom) * scale))};
}

bool showsStartScreen(const Screenshot &shot)
{
    return countIn(shot, START_PICTURE, kv::Color::Cyan) > scaledCount(shot, 1000)
           && shot.countLit(inWindow(shot, ABOVE_START_PICTURE)) == 0;
}

bool showsFirstLevel(const Screenshot &shot)
{
    return shot.count(shot.all(), colour(kv::Color::Cyan)) == 0
           && countIn(shot, HEADS_UP, kv::Color::White) > scaledCount(shot, 200)
           && countIn(shot, GROUND, kv::Color::Yellow) > scaledCount(shot, 1000);
}

// Its faintest frame (dots) has some 500 red pixels in each half; the red
// mole, 3 cells wide, may walk into one half but never lights up both.
bool showsGameOver(const Screenshot &shot)
{
    const int halfPicture = scaledCount(shot, 250);
    return countIn(shot, GAME_OVER_LEFT, kv::Color::Red) > halfPicture
           && countIn(shot, GAME_OVER_RIGHT, kv::Color::Red) > halfPicture;
}

void playFromStartScreen(ProgramRunner &run)
{
    ASSERT_TRUE(run.waitForScreen(showsStartScreen, SCREEN_TIMEOUT_MS)) << "no start screen";
    ASSERT_TRUE(run.tap(XK_p));
    ASSERT_TRUE(run.waitForScreen(showsFirstLevel, SCREEN_TIMEOUT_MS)) << "no first level after P";
}

void giveUp(ProgramRunner &run)
{
    ASSERT_TRUE(run.tap(XK_q));
    EXPECT_TRUE(run.waitForScreen(showsGameOver, SCREEN_TIMEOUT_MS)) << "no game-over picture after Q";
    EXPECT_EQ(0, run.waitForExit(EXIT_TIMEOUT_MS));
}

void expectShutDownLine(const std::string &log)
{
    const std::string lastLine = "LogManager shutting down.\n";
    ASSERT_GE(log.size(), lastLine.size()) << log;
    EXPECT_EQ(lastLine, log.substr(log.size() - lastLine.size())) << log;
}

void reportFailedRun(const ProgramRunner &run, const std::string &screenshotPath)
{
    if (run.lastScreenshot().savePng(screenshotPath))
        std::printf("last screenshot: %s\n", screenshotPath.c_str());
    std::printf("%s", run.describe().c_str());
}

} // namespace kvtest
