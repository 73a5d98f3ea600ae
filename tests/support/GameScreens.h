#ifndef KV_GAME_SCREENS_H
#define KV_GAME_SCREENS_H

// What the game's screens look like in a screenshot of its window. Regions are
// given in the picture's own 700 x 1536 pixels; a window opened smaller on a
// small screen shows the same picture scaled down, and the checks scale with it.

#include "ProgramRunner.h"

namespace kvtest {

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

} // namespace kvtest

#endif
