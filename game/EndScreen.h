#ifndef KAVRIN_END_SCREEN_H
#define KAVRIN_END_SCREEN_H

#include "ViewObject.h"

#include <string>

/// A closing picture at (50, 50): plays its sound once, stays for ten steps
/// per frame of its picture, and ends the game loop when it goes.
class EndScreen : public kv::ViewObject {
public:
    EndScreen(const std::string &type, const std::string &spriteLabel, const std::string &soundLabel);
    /// Sets the game loop's finished flag.
    ~EndScreen() override;

    /// Counts the lifetime down on a step: 1; 0 for anything else.
    int handleEvent(const kv::Event *event) override;

    /// Draws the picture, not a view object's text: 0.
    int draw() override;

    int getLifetime() const;

private:
    int lifetime = 0;
};

#endif
