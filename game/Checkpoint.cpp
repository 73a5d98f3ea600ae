#include "Checkpoint.h"

#include "Bat.h"
#include "GameWin.h"
#include "Ground.h"
#include "Hero.h"
#include "Ledge.h"
#include "Mole.h"
#include "Skeleton.h"
#include "WorldHelpers.h"

#include "EventCollision.h"
#include "LogManager.h"
#include "WorldManager.h"

#include <cstdlib>
#include <iostream>

namespace {

constexpr int LAST_LEVEL = 4;
constexpr float STEP_RIGHT = 10.0f;
const kv::Vector LEVEL_START(70.0f, 75.0f);
const kv::Vector HERO_PARKED_AFTER_WIN(0.0f, -500.0f);

const char *const KEPT_TYPES[] = {"Checkpoint", "Wall", "Hero", "ViewObject", "Bar", "Background"};

enum class Piece { Ground, Ledge, Mole, Skeleton, Bat };

struct Placement {
    Piece piece;
    float x;
    float y;
};

const Placement LEVEL_2[] = {
    {Piece::Ground, 70, 80}, {Piece::Ledge, 25, 63}, {Piece::Ledge, 70, 40},
    {Piece::Ledge, 50, 50},  {Piece::Mole, 50, 40},  {Piece::Skeleton, 80, 10},
    {Piece::Ledge, 20, 25},  {Piece::Bat, 20, 43},   {Piece::Bat, 50, 66},
};

const Placement LEVEL_4[] = {
    {Piece::Ground, 70, 80},   {Piece::Ledge, 10, 65}, {Piece::Ledge, 50, 65}, {Piece::Ledge, 90, 65},
    {Piece::Mole, 15, 55},     {Piece::Mole, 50, 55},  {Piece::Mole, 100, 55}, {Piece::Ledge, 25, 50},
    {Piece::Ledge, 75, 50},    {Piece::Mole, 25, 45},  {Piece::Mole, 75, 45},  {Piece::Ledge, 50, 35},
    {Piece::Skeleton, 85, 10},
};

const float LEVEL_3_BAT_ROWS[] = {60, 50, 40, 30, 20};

kv::Object *create(Piece piece, Hero *hero)
{
    switch (piece) {
    case Piece::Ground: return new Ground;
    case Piece::Ledge: return new Ledge;
    case Piece::Mole: return new Mole;
    case Piece::Skeleton: return new Skeleton(hero);
    case Piece::Bat: return new Bat;
    }
    return nullptr;
}

template <std::size_t N>
void build(const Placement (&layout)[N], Hero *hero)
{
    for (const Placement &placement : layout)
        create(placement.piece, hero)->setPosition(kv::Vector(placement.x, placement.y));
}

} // namespace

Checkpoint::Checkpoint(Hero *target) : hero(target)
{
    setType("Checkpoint");
    setSprite("checkpoint");
}

int Checkpoint::getLevel() const { return level; }

bool Checkpoint::isKeptType(const std::string &type)
{
    for (const char *kept : KEPT_TYPES) {
        if (type == kept)
            return true;
    }
    return false;
}

int Checkpoint::handleEvent(const kv::Event *event)
{
    if (event->getType() != kv::COLLISION_EVENT)
        return 0;
    const auto *collision = static_cast<const kv::EventCollision *>(event);
    if (!eitherIsOfType(collision->getMovingObject(), collision->getOtherObject(), "Hero"))
        return 1;
    // A level change or a win goes through the hero; once it is gone nothing changes.
    if (!Hero::isAlive(hero))
        return 1;
    if (level == LAST_LEVEL) {
        winGame();
    } else {
        const kv::Vector p = getPosition();
        setPosition(kv::Vector(p.x + STEP_RIGHT, p.y));
        nextLevel();
    }
    return 1;
}

void Checkpoint::nextLevel()
{
    kv::LogManager &log = kv::LogManager::instance();
    log.log("nextLevel %i", level);
    level = level + 1;
    log.log("nextLevel %i", level);
    clearLevel();
    buildLevel();
}

void Checkpoint::clearLevel()
{
    kv::WorldManager &world = kv::WorldManager::instance();
    const kv::ObjectList objects = world.getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        kv::Object *object = objects.at(i);
        if (object->getType() == "Hero")
            object->setPosition(LEVEL_START);
        // Taken out, not deleted: collision events of the current move still
        // reach it, and its holders may hand it back later. The world frees it.
        if (!isKeptType(object->getType()))
            world.removeObject(object);
    }
}

void Checkpoint::buildLevel()
{
    switch (level) {
    case 2: build(LEVEL_2, hero); break;
    case 3:
        create(Piece::Ground, hero)->setPosition(kv::Vector(70, 80));
        buildLevel3Bats();
        create(Piece::Skeleton, hero)->setPosition(kv::Vector(40, 45));
        break;
    case 4:
        std::cout << "Level 4";
        build(LEVEL_4, hero);
        break;
    default: break;
    }
}

// The C library's generator is never seeded, so level 3 comes out the same in every run.
void Checkpoint::buildLevel3Bats()
{
    for (float y : LEVEL_3_BAT_ROWS) {
        Bat *bat = new Bat;
        const int r1 = std::rand();
        const int r2 = std::rand();
        const float x = static_cast<float>(r1 % 91 + 5);
        const float speed = static_cast<float>((r2 % 3) * 0.5 + 0.3);
        bat->setPosition(kv::Vector(x, y));
        bat->setVelocity(kv::Vector(speed, 0));
    }
}

void Checkpoint::winGame()
{
    if (Hero::isAlive(hero))
        hero->setPosition(HERO_PARKED_AFTER_WIN);
    kv::WorldManager &world = kv::WorldManager::instance();
    const kv::ObjectList objects = world.getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (objects.at(i)->getType() != "Hero")
            world.markForDeletion(objects.at(i));
    }
    new GameWin;
}
