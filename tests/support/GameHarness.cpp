/*
 * Runs the game without a window for tests. The constructor links the run files into a scratch
 * directory, turns off the window and sound, and starts the game. Tests then place objects, inject
 * key presses and step frames one at a time through the game manager. stop() ends the game once,
 * and the destructor calls it too. Free helpers read the world manager's object list to find
 * objects by type or those the checkpoint keeps, and report the columns a view object's text
 * covers and a sprite's label.
 */
#include "GameHarness.h"

#include "Bar.h"
#include "Checkpoint.h"
#include "GameSetup.h"
#include "Hero.h"

#include "GameManager.h"
#include "InputManager.h"
#include "LogManager.h"
#include "Sprite.h"
#include "ViewObject.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kvtest {

GameHarness::GameHarness(const SessionOptions &session)
{
    scratch.linkRunFiles();
    // Game tests run without a window, whatever display the shell offers,
    // and without a sound card.
    kvtest::runWithoutWindow();
    kvtest::setEnvironment("ALSOFT_DRIVERS", "null", false);
    // A failed start is recorded as a non-fatal test failure. The harness is still built, and the
    // test goes on.
    if (startUp(GameFolders(), session) != 0)
        ADD_FAILURE() << "the game did not start";
}

GameHarness::~GameHarness() { stop(); }

void GameHarness::populate() { populateWorld(); }

void GameHarness::startPlaying()
{
    populate();
    // P is pressed in one frame and released in the next, so the game sees it held and then let
    // go.
    press(kv::KeyCode::P);
    frame();
    release(kv::KeyCode::P);
    frame();
}

Hero *GameHarness::addHero(kv::Vector where)
{
    // An intangible bar is placed 14 units lower in y than the hero. Only the hero is returned.
    Bar *bar = new Bar;
    bar->setSolidness(kv::Solidness::Intangible);
    bar->setPosition(kv::Vector(where.x, where.y - 14));
    Hero *hero = new Hero;
    hero->setPosition(where);
    return hero;
}

void GameHarness::frame(int count)
{
    for (int i = 0; i < count; ++i)
        kv::GameManager::instance().runFrame();
}

int GameHarness::frameUntil(const std::function<bool()> &done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return i;
        frame();
    }
    // Returns the number of frames run before done held: 0 if it held at once, maxFrames if it
    // held only after the last frame, and -1 if it never held.
    return done() ? maxFrames : -1;
}

void GameHarness::press(kv::KeyCode key) { kv::InputManager::instance().injectKey(key, kv::KeyAction::Pressed); }

void GameHarness::release(kv::KeyCode key) { kv::InputManager::instance().injectKey(key, kv::KeyAction::Released); }

void GameHarness::hold(kv::KeyCode key, int frames)
{
    press(key);
    frame(frames);
    release(key);
}

void GameHarness::stop()
{
    // A second call does nothing, so an explicit stop followed by the destructor stops the game
    // only once.
    if (stopped)
        return;
    stopped = true;
    kv::GameManager::instance().stop();
}

std::string GameHarness::log() const { return scratch.read(kv::LOG_FILE_NAME); }

const ScratchDir &GameHarness::dir() const { return scratch; }

std::vector<kv::Object *> allObjects()
{
    const kv::ObjectList list = kv::WorldManager::instance().getAllObjects();
    std::vector<kv::Object *> objects;
    for (int i = 0; i < list.getCount(); ++i)
        objects.push_back(list.at(i));
    return objects;
}

std::vector<kv::Object *> objectsOfType(const std::string &type)
{
    std::vector<kv::Object *> found;
    for (kv::Object *object : allObjects()) {
        if (object->getType() == type)
            found.push_back(object);
    }
    return found;
}

kv::Object *firstOfType(const std::string &type)
{
    const std::vector<kv::Object *> found = objectsOfType(type);
    return found.empty() ? nullptr : found.front();
}

int countOfType(const std::string &type) { return static_cast<int>(objectsOfType(type).size()); }

std::vector<kv::Object *> keptObjects()
{
    std::vector<kv::Object *> kept;
    for (kv::Object *object : allObjects()) {
        if (Checkpoint::isKeptType(object->getType()))
            kept.push_back(object);
    }
    return kept;
}

std::pair<float, float> viewColumnsOf(const kv::ViewObject &view)
{
    const std::string text = view.getText();
    const float border = view.getBorder() ? 1.0f : 0.0f;
    // Centred text with integer halving. For "abc" at x 10 with a border: first = 10 - 1 - 1 = 8,
    // last = 8 + 3 - 1 + 2 = 12.
    const float first = view.getPosition().x - static_cast<float>(text.size() / 2) - border;
    return {first, first + static_cast<float>(text.size()) - 1 + 2 * border};
}

std::string spriteLabel(const kv::Object *object)
{
    const kv::Sprite *sprite = object->getAnimation().getSprite();
    // An object without a sprite gets an empty label.
    return sprite ? sprite->getLabel() : "";
}

} // namespace kvtest
