#ifndef CATCH_CATCH_H
#define CATCH_CATCH_H

#include <kv/Object.h>

// Drops something every twenty steps, counts the score, and ends the game
// after three misses or when its frames are used up (never, for 0).
class Dropper : public kv::Object {
public:
    explicit Dropper(int frames);
    int handleEvent(const kv::Event *event) override;

    int caught = 0, missed = 0, steps = 0;

private:
    int framesLeft;
};

// Loads the paddle and drop sprites and writes and loads the catch sound, all
// in the working directory: 0, or -1 when one of them fails.
int loadCatch();

// Fills the world with what the picture can show: the two scores, the paddle
// and the dropper, which it returns.
Dropper *populateCatch(int frames);

#endif
