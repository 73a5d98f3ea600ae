#include "GameStart.h"

#include "Bar.h"
#include "Checkpoint.h"
#include "Ground.h"
#include "Hero.h"
#include "Ledge.h"
#include "Mole.h"
#include "Wall.h"

#include "EventKeyboard.h"
#include "GameManager.h"
#include "ResourceManager.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <iostream>

namespace {

const kv::Vector TITLE_POSITION(55.0f, 40.0f);

struct HeadsUpItem {
    const char *label;
    int value;
    bool drawValue;
    float x;
    float y;
};

const HeadsUpItem HEADS_UP[] = {
    {"----------", 0, false, 10, 2},
    {"LIVES:", 3, true, 10, 1},
    {"SCORE:", 100, true, 37, 1},
    {"----------", 0, false, 37, 2},
};

const kv::Vector BACKGROUNDS[] = {{20, 50}, {85, 70}};
const kv::Vector LEVEL_1_LEDGES[] = {{70, 65}, {30, 55}, {50, 35}, {15, 25}};

template <typename T>
T *place(T *object, kv::Vector where)
{
    object->setPosition(where);
    return object;
}

void addBackground(kv::Vector where)
{
    auto *background = new kv::Object;
    background->setType("Background");
    background->setSprite("background");
    background->setSolidness(kv::Solidness::Intangible);
    background->setPosition(where);
}

} // namespace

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

// The order of creation is the order of the world's list: it decides the drawing
// order and which object probes report first. The bar must come before the hero
// so that it sees every Space event first.
void GameStart::startGame()
{
    buildHeadsUpDisplay();
    for (const kv::Vector &where : BACKGROUNDS)
        addBackground(where);

    Bar *bar = new Bar;
    bar->setSolidness(kv::Solidness::Intangible);
    bar->setPosition(kv::Vector(70, 56));
    bar->setType("Bar");
    bar->setSprite("bar");

    Hero *hero = place(new Hero, kv::Vector(70, 70));
    place(new Checkpoint(hero), kv::Vector(10, 10));
    place(new Wall, kv::Vector(0, 40));
    place(new Wall, kv::Vector(108, 44));
    place(new Ground, kv::Vector(70, 80));

    if (menuMusic)
        menuMusic->pause();
    kv::WorldManager::instance().markForDeletion(this);

    buildLevel1();
}

void GameStart::buildHeadsUpDisplay()
{
    for (const HeadsUpItem &item : HEADS_UP) {
        auto *view = new kv::ViewObject;
        view->setLabel(item.label);
        view->setValue(item.value);
        view->setDrawValue(item.drawValue);
        view->setBorder(false);
        view->setPosition(kv::Vector(item.x, item.y));
    }
}

void GameStart::buildLevel1()
{
    for (const kv::Vector &where : LEVEL_1_LEDGES)
        place(new Ledge, where);
    place(new Mole, kv::Vector(60, 40));
}
