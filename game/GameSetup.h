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

/// Puts the start screen into the world.
void populateWorld();

#endif
