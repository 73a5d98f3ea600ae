#ifndef KAVRIN_LEVELS_H
#define KAVRIN_LEVELS_H

class Hero;

/// The first level as the start screen leaves it: the heads-up display, the
/// objects that stay for the whole game (backgrounds, power bar, hero,
/// checkpoint, walls), then level 1's own ground, ledges and mole.
void buildFirstLevel();

/// Creates the objects of level 1 to 4, in the order of its table; the hero
/// is handed to every skeleton. Any other number creates nothing.
void buildLevel(int level, Hero *hero);

#endif
