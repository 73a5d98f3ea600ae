#ifndef KAVRIN_GAME_WIN_H
#define KAVRIN_GAME_WIN_H

#include "EndScreen.h"

/// The "win1" picture shown after the level 4 checkpoint.
class GameWin : public EndScreen {
public:
    GameWin();
};

#endif
