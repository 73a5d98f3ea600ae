#ifndef BRICKS_BRICKS_H
#define BRICKS_BRICKS_H

// Bricks, a Breakout on kv in a landscape window of its own: knock out every
// brick with a ball kept up by the paddle. The mouse steers the paddle and its
// wheel nudges it; releasing the left button serves, the right button pauses.
// A and D or the arrow keys steer too, Space serves, Q or the window's close
// button quits. An unserved ball is served by itself after a while.

#include <kv/EventKeyboard.h>
#include <kv/EventMouse.h>
#include <kv/Object.h>
#include <kv/Settings.h>

#include <string>

// The game's settings: its title, a 960 × 540 picture filled by a grid of
// 120 × 30 cells, full mouse and keyboard input, a visible pointer, its own
// font and log, and its sprites and font read from assetFolder.
kv::Settings bricksSettings(const std::string &assetFolder);

// Loads the sprites from the settings' asset folder: 0, or -1.
int loadBricks();

class Paddle : public kv::Object {
public:
    Paddle();
    int handleEvent(const kv::Event *event) override;

private:
    int follow(const kv::EventMouse &mouse);
    int steer(const kv::EventKeyboard &key);
    void keepInside();
};

class Ball : public kv::Object {
public:
    explicit Ball(const Paddle *paddle);
    int handleEvent(const kv::Event *event) override;

    // Sends the ball off the paddle, up and to the right; nothing once served.
    void serve();
    // Stops the ball where it is, or sends it on as it was.
    void togglePause();
    bool isServed() const { return served; }
    bool isPaused() const { return paused; }

private:
    int step();
    int bounceOff(kv::Object *other);
    void lose();
    // Sits on the middle of the paddle, as before a serve.
    void rideOnPaddle();

    const Paddle *paddle; // the world owns it; it lives as long as the ball
    bool served = false;
    bool paused = false;
    bool bouncedThisStep = false;
    kv::Vector pausedVelocity;
};

class Brick : public kv::Object {
public:
    Brick();
};

// How a round went.
struct Round {
    int bricksLeft = 0;
    int bricksHit = 0;
    int ballsLeft = 0;
    int steps = 0;
    bool quit = false; // Q or the window's close button: no more rounds
};

// Keeps the score and the round's time, serves and pauses for the player, and
// ends the round when the bricks or the balls are gone, when its frames are
// used up (never, for 0) or when the player quits.
class Referee : public kv::Object {
public:
    Referee(Ball *ball, int bricks, int frames);
    int handleEvent(const kv::Event *event) override;
    const Round &result() const { return round; }

private:
    int step();
    void end(bool quit);

    Ball *ball; // the world owns it; it lives until the round's stop
    Round round;
    int framesLeft;
    int idleSteps = 0;
};

// Fills the world for one round, all of it where the picture shows it, and
// returns the referee.
Referee *populateBricks(int frames);

#endif
