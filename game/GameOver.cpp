/*
 * Game-over screen: the end screen with the gameover picture and the scream sound.
 */
#include "GameOver.h"

GameOver::GameOver() : EndScreen("GameOver", "gameover", "scream") {}
