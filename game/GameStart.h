#ifndef KAVRIN_GAME_START_H
#define KAVRIN_GAME_START_H

#include "Music.h"
#include "Object.h"

/// The start screen: shows the title, plays the menu and wind music, and
/// waits for P (play) or Q (quit).
class GameStart : public kv::Object {
public:
    GameStart();

    /// P starts the game, Q ends the program: 1 for every keyboard event, else 0.
    int handleEvent(const kv::Event *event) override;

    /// Draws the title: 0.
    int draw() override;

    /// Builds the first level and the heads-up display and ends the start screen.
    void startGame();

private:
    kv::Music *menuMusic = nullptr; ///< Non-owning: the resource manager's.
    kv::Music *windMusic = nullptr; ///< Non-owning: the resource manager's.
};

#endif
