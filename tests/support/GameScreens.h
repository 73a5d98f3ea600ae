#ifndef KV_GAME_SCREENS_H
#define KV_GAME_SCREENS_H

// What the game's screens look like in a screenshot of its window. Regions are
// given in the picture's own 700 x 1536 pixels; a window opened smaller on a
// small screen shows the same picture scaled down, and the checks scale with it.

#include "ProgramRunner.h"

#include <string>

namespace kvtest {

// Generous bounds for the real program: every wait polls and returns as soon
// as the program is there, so they only matter when something is wrong. They
// leave room for an ASan build on a busy machine, where a frame can take 150 ms
// instead of 33.
inline constexpr int WINDOW_TIMEOUT_MS = 30000;
inline constexpr int SCREEN_TIMEOUT_MS = 20000;
inline constexpr int EXIT_TIMEOUT_MS = 30000;

/// Pixels of a block of world cells at scale 1.0 (cells of 6.4 x 16 pixels),
/// columns left to right and rows top to bottom included.
Region cells(float left, float top, float right, float bottom);

/// The heads-up display's two rows of 1.4-scale cells (22.4 pixels high), kept
/// clear of the walls that run down both edges of the window.
extern const Region HEADS_UP;
/// The first level's ground, 140 x 2 cells centred on (70, 80).
extern const Region GROUND;

/// The share of the 700 x 1536 picture's size that the window shows it at.
float pictureScale(const Screenshot &shot);
/// A region of the picture where it lies in the window.
Region inWindow(const Screenshot &shot, Region picture);

bool showsStartScreen(const Screenshot &shot);
bool showsFirstLevel(const Screenshot &shot);
bool showsGameOver(const Screenshot &shot);

/// From the start screen into the first level, with P.
void playFromStartScreen(ProgramRunner &run);

/// Gives up with Q during play, and waits for the game-over picture and the
/// program's end, with status 0.
void giveUp(ProgramRunner &run);

/// The log ends with the shut-down line.
void expectShutDownLine(const std::string &log);

/// After a failed test: leaves the run's last screenshot in the file and
/// prints what the program wrote.
void reportFailedRun(const ProgramRunner &run, const std::string &screenshotPath);

} // namespace kvtest

#endif
