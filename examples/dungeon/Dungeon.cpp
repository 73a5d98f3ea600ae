/*
 * Sets up a small dungeon scene: settings for a 960 × 600 window, two sprites, and populate.
 * populate writes the opening lines to the adventure and creates the hero, the screen, a brazier
 * and three clickable labels. The hero and the labels change the shared Adventure only through the
 * reference each one holds, so the Adventure must outlive them. A label runs its action only on a
 * click inside its own cell box.
 */
#include "Dungeon.h"
#include "Map.h"

#include <kv/DisplayManager.h>
#include <kv/EventKeyboard.h>
#include <kv/EventMouse.h>
#include <kv/EventStep.h>
#include <kv/GameManager.h>
#include <kv/InputManager.h>
#include <kv/Pointer.h>
#include <kv/ResourceManager.h>
#include <kv/WorldManager.h>

#include <algorithm>
#include <cmath>

namespace dungeon {

kv::Settings settings(const std::string &assetFolder)
{
    kv::Settings settings;
    settings.title = "kv Dungeon";
    settings.gameName = "dungeon"; // recordings of another game are refused
    settings.pictureWidth = 960;
    settings.pictureHeight = 600;
    settings.columns = COLUMNS;
    settings.rows = ROWS;
    settings.fitGridToPicture(); // cells of 10 × 20 pixels, every one of them seen
    settings.logFile = "dungeon.log";
    settings.resourceFolder = assetFolder;
    settings.pointerVisible = true;
    return settings;
}

int loadSprites()
{
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    // The first sprite that fails to load returns -1 and skips the rest.
    for (const char *name : {"hero", "brazier"})
        if (resources.loadSprite(std::string(name) + ".txt", name) != 0)
            return -1;
    return 0;
}

Hero::Hero(Adventure &adventure) : adventure(adventure)
{
    setSprite("hero");
    setType("Hero");
    // Intangible, so the hero never collides; walls are kept out by the isFloor test instead.
    setSolidness(kv::Solidness::Intangible);
    setAltitude(3); // over the screen's cells
    setPosition(kv::Vector(12, 6));
}

int Hero::handleEvent(const kv::Event *event)
{
    if (event->getType() != kv::KEYBOARD_EVENT)
        return 0;
    const auto *key = static_cast<const kv::EventKeyboard *>(event);
    // Only presses move the hero, one cell per press.
    if (key->getKeyAction() != kv::KeyAction::Pressed)
        return 0;
    kv::Vector to = getPosition();
    switch (key->getKey()) {
    case kv::KeyCode::ArrowLeft: to.x -= 1; break;
    case kv::KeyCode::ArrowRight: to.x += 1; break;
    case kv::KeyCode::ArrowUp: to.y -= 1; break;
    case kv::KeyCode::ArrowDown: to.y += 1; break;
    // Q only sets the adventure's quit flag and moves nothing.
    case kv::KeyCode::Q: adventure.quit = true; return 1;
    default: return 0;
    }
    // The target is truncated to whole cells before the map is asked; a non-floor cell leaves the
    // hero where it stands, but the key still counts as handled.
    if (isFloor(static_cast<int>(to.x), static_cast<int>(to.y)))
        setPosition(to);
    return 1;
}

Brazier::Brazier(kv::Vector where)
{
    setSprite("brazier");
    setType("Brazier");
    setSolidness(kv::Solidness::Intangible);
    // Altitude 2 places the brazier under the hero, which is at 3.
    setAltitude(2);
    setPosition(where);
}

Button::Button(const std::string &label, kv::Vector where, std::function<void()> onClick) : onClick(std::move(onClick))
{
    setLabel(label);
    // Only the label is drawn, not a value.
    setDrawValue(false);
    setPosition(where);
}

int Button::draw()
{
    // The box holds the label with a frame around it.
    const kv::Box box = getCellBox();
    const int width = static_cast<int>(box.width), height = static_cast<int>(box.height);
    // The label is lit while the pointer is inside its box.
    const bool lit = kv::InputManager::instance().getPointer().isInViewCells(box);
    const kv::Rgb ink = lit ? kv::Rgb(255, 240, 160) : PARCHMENT;
    const kv::Rgb paper = lit ? kv::Rgb(90, 60, 20) : kv::Rgb(40, 36, 52);
    kv::Console label(width, height);
    label.fill(kv::CellRect{0, 0, width, height}, kv::ConsoleCell{U' ', ink, paper});
    label.drawFrame(kv::CellRect{0, 0, width, height}, kv::FrameLines::Single, ink);
    // The text starts at (1, 1), inside the frame.
    label.print(1, 1, getLabel(), ink);
    // The view never moves in this game, so its cells are the picture's.
    kv::DisplayManager &display = kv::DisplayManager::instance();
    // The box is in view-object cells, so drawing switches the display to that scale and restores
    // a scale of 1 before returning.
    display.setCellScale(kv::VIEW_CELL_SCALE);
    const int drawn = display.drawConsole(label, box.corner);
    display.setCellScale(1.0f);
    return drawn;
}

int Button::handleEvent(const kv::Event *event)
{
    // Events other than mouse events go to the view object's own handling.
    if (event->getType() != kv::MOUSE_EVENT)
        return kv::ViewObject::handleEvent(event);
    const auto *mouse = static_cast<const kv::EventMouse *>(event);
    const kv::Pointer click = kv::Pointer::at(mouse->getMousePosition());
    // Only a click whose position falls inside the box counts; moves and releases are ignored.
    if (mouse->getMouseAction() != kv::MouseAction::Clicked || !click.isInViewCells(getCellBox()))
        return 0;
    onClick();
    return 1;
}

void populate(Adventure &adventure)
{
    adventure.tell("You wake in the crypts under Kavrin. Your torch burns low and the walls are cold.");
    adventure.tell("A {#78dc5a}goblin{/} mutters somewhere to the south-east.");
    adventure.tell("Arrow keys walk. Click a label to rest, fight or leave.");
    auto *hero = new Hero(adventure);
    // The hero is created first because the screen is given it.
    new Screen(adventure, *hero);
    new Brazier(kv::Vector(44, 4));
    // Labels in view-object cells (14 × 28 pixels): along the bottom, under the map.
    new Button("Rest", kv::Vector(6, 19), [&adventure] {
        // Rest adds 3 health, capped at most.
        adventure.health = std::min(adventure.most, adventure.health + 3);
        adventure.tell("You rest a while. {yellow}+3 HP{/}.");
    });
    new Button("Fight", kv::Vector(16, 19), [&adventure] {
        if (adventure.goblinHealth <= 0) {
            adventure.tell("Nothing is left to fight.");
            return;
        }
        // Starting from 6 goblin health, the first fight leaves 2, and the second leaves -2 with
        // the fall message and 5 gold; a third finds nothing left to fight. Each hit costs the
        // hero 2 health, never going below 0.
        adventure.goblinHealth -= 4;
        adventure.health = std::max(0, adventure.health - 2);
        adventure.tell(adventure.goblinHealth > 0 ? "You strike the goblin; it bites back. {red}-2 HP{/}."
                                                  : "The goblin falls. It dropped {yellow}5 gold{/}.");
        if (adventure.goblinHealth <= 0)
            adventure.gold += 5;
    });
    new Button("Quit", kv::Vector(26, 19), [&adventure] { adventure.quit = true; });
}

} // namespace dungeon
