/*
 * The start screen loops the menu and wind music from construction and reacts only to key presses.
 * P builds the first level, pauses only the menu music so the wind keeps playing, and marks the
 * screen for deletion. Q sets the game loop's finished flag.
 */
#include "GameStart.h"

#include "Levels.h"

#include "EventKeyboard.h"
#include "GameManager.h"
#include "ResourceManager.h"
#include "WorldManager.h"

#include <iostream>

namespace {
const kv::Vector TITLE_POSITION(55.0f, 40.0f);
}

GameStart::GameStart()
{
    std::cout << "GameStarted";
    setType("GameStart");
    setSprite("gamestart");
    setPosition(TITLE_POSITION);
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    menuMusic = resources.getMusic("menu");
    if (menuMusic)
        menuMusic->play(true);
    windMusic = resources.getMusic("wind");
    if (windMusic)
        windMusic->play(true);
}

int GameStart::handleEvent(const kv::Event *event)
{
    if (event->getType() != kv::KEYBOARD_EVENT)
        return 0;
    const auto *keyboard = static_cast<const kv::EventKeyboard *>(event);
    // Releases and other key actions are consumed without effect.
    if (keyboard->getKeyAction() != kv::KeyAction::Pressed)
        return 1;
    if (keyboard->getKey() == kv::KeyCode::P) {
        std::cout << "PRESSED";
        startGame();
    } else if (keyboard->getKey() == kv::KeyCode::Q) {
        kv::GameManager::instance().setFinished(true);
    }
    return 1;
}

int GameStart::draw()
{
    kv::Object::draw();
    return 0;
}

void GameStart::startGame()
{
    buildFirstLevel();
    if (menuMusic)
        menuMusic->pause();
    // The screen is marked rather than deleted, because startGame runs inside this object's own
    // event handler.
    kv::WorldManager::instance().markForDeletion(this);
}
