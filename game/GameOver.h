#ifndef KAVRIN_GAME_OVER_H
#define KAVRIN_GAME_OVER_H

#include "EndScreen.h"

/// The "gameover" picture shown after the hero's destruction: lives used up or the player gave up.
class GameOver : public EndScreen {
public:
    GameOver();
};

#endif
