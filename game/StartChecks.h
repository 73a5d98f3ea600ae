#ifndef KAVRIN_START_CHECKS_H
#define KAVRIN_START_CHECKS_H

// What the game program checks before it lets the player in: without a window
// or without the sprites every level is built of, a run could only go on
// invisibly or unwinnably.

/// 0 when the game's window is open; otherwise -1, with a message on the
/// standard error stream.
[[nodiscard]] int checkWindowOpened();

/// 0 when every sprite the levels need has loaded; otherwise -1, with one
/// line on the standard error stream naming each missing sprite file.
[[nodiscard]] int checkEssentialSprites();

#endif
