#ifndef DUNGEON_DUNGEON_H
#define DUNGEON_DUNGEON_H

// Dungeon, one screen of a small roguelike on kv's text-cell toolkit: rooms
// drawn with box lines and lit by the hero's torch, a health bar in a
// gradient, a framed message log that wraps its lines, a brazier whose flames
// flicker in many colours, read from a text file, and clickable labels. The
// arrow keys walk; the labels rest, fight and quit; Q quits too.

#include <kv/Console.h>
#include <kv/Object.h>
#include <kv/Settings.h>
#include <kv/ViewObject.h>

#include <functional>
#include <string>
#include <vector>

namespace dungeon {

// A 960 × 600 picture filled by 96 × 30 cells of 10 × 20 pixels, with a visible
// pointer, its own title and log, and its sprites read from assetFolder.
kv::Settings settings(const std::string &assetFolder);

// Loads the sprites from the settings' asset folder: 0, or -1.
int loadSprites();

// What the player has and has been told.
struct Adventure {
    int health = 17;
    int most = 24;
    int gold = 12;
    int goblinHealth = 9;
    std::vector<std::string> messages; // oldest first
    bool quit = false;
    int frames = 0; // the game ends after this many frames; 0, never

    void tell(const std::string &message) { messages.push_back(message); }
};

// The hero, whose sprite walks the floors of the rooms.
class Hero : public kv::Object {
public:
    explicit Hero(Adventure &adventure);
    int handleEvent(const kv::Event *event) override;

private:
    Adventure &adventure;
};

// The whole screen in one console, drawn at the view's corner: the map to the
// left, the hero's panel and the message log to the right.
class Screen : public kv::Object {
public:
    Screen(Adventure &adventure, const Hero &hero);
    int draw() override;
    // Ends the game when the player quits or its frames are up.
    int handleEvent(const kv::Event *event) override;

private:
    void drawMap(kv::Vector torch);
    void drawPanel();
    void drawLog(const kv::CellRect &box);

    Adventure &adventure;
    const Hero &hero;
    kv::Console cells;
};

// A label in a frame that does something when clicked, and lights up while
// the pointer is over it. It draws console cells in exactly the places of
// getCellBox(), so the pointer is on it when its view cell is in that box.
class Button : public kv::ViewObject {
public:
    Button(const std::string &label, kv::Vector where, std::function<void()> onClick);
    int draw() override;
    int handleEvent(const kv::Event *event) override;

private:
    std::function<void()> onClick;
};

// A brazier whose flames flicker in many colours, read from a sprite file.
class Brazier : public kv::Object {
public:
    explicit Brazier(kv::Vector where);
};

// Makes the screen, the hero, a brazier and the buttons.
void populate(Adventure &adventure);

} // namespace dungeon

#endif
