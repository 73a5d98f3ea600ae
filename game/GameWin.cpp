/*
 * Win screen: the end screen with the win1 picture and the win sound.
 */
#include "GameWin.h"

GameWin::GameWin() : EndScreen("GameWin", "win1", "win") {}
