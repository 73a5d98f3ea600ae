#ifndef KAVRIN_GAME_SETUP_H
#define KAVRIN_GAME_SETUP_H

/// Loads every sprite, sound and piece of music the game uses, by label.
void loadResources();

/// Puts the start screen into the world.
void populateWorld();

#endif
