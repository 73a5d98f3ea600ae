#ifndef KAVRIN_GAME_SETUP_H
#define KAVRIN_GAME_SETUP_H

/// Sets the world's boundary to the game's: corner (0, 0), 160 by 100 cells.
void setWorldBoundary();

/// Starts the game as the program does: the world boundary, the managers,
/// the log flushed at every message, and every resource loaded. 0; or -1
/// when the game manager could not start, logged and with nothing loaded.
[[nodiscard]] int startUp();

/// Loads every sprite, sound and piece of music the game uses, by label.
void loadResources();

/// 0 when the game's window is open; otherwise -1, with a message on the
/// standard error stream. The engine runs on without a window, unseen.
[[nodiscard]] int checkWindowOpened();

/// 0 when every sprite the levels are built of has loaded; otherwise -1, with
/// one line on the standard error stream naming each missing sprite file.
[[nodiscard]] int checkEssentialSprites();

/// Puts the start screen into the world.
void populateWorld();

#endif
