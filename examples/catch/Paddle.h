#ifndef CATCH_PADDLE_H
#define CATCH_PADDLE_H

#include <kv/EventKeyboard.h>
#include <kv/EventMouse.h>
#include <kv/Object.h>

// The player's paddle along the bottom: A and D slide it, the mouse drags it,
// Q ends the game.
class Paddle : public kv::Object {
public:
    Paddle();
    int handleEvent(const kv::Event *event) override;

private:
    int steer(const kv::EventKeyboard &key);
    int follow(const kv::EventMouse &mouse);
};

#endif
