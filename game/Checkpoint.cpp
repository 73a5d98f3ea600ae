/*
 * A checkpoint acts only on collisions with the hero, and only while the hero still exists. Below
 * the last level, it steps 10 cells right and takes every object of a non-kept type out of the
 * world. It puts the hero at the level start and calls the level builder with the new level
 * number. On level 4 it parks the hero off screen instead, marks every other object for deletion
 * and creates the win screen.
 */
#include "Checkpoint.h"

#include "GameWin.h"
#include "Hero.h"
#include "WorldHelpers.h"

#include "EventCollision.h"
#include "LogManager.h"
#include "WorldManager.h"

namespace {

constexpr int LAST_LEVEL = 4;
constexpr float STEP_RIGHT = 10.0f;
const kv::Vector LEVEL_START(70.0f, 75.0f);
const kv::Vector HERO_PARKED_AFTER_WIN(0.0f, -500.0f);

// Checkpoint and Hero are on this list, so both the checkpoint itself and the hero survive
// clearLevel. Each entry is compared as an exact type string.
const char *const KEPT_TYPES[] = {"Checkpoint", "Wall", "Hero", "ViewObject", "Bar", "Background"};

} // namespace

Checkpoint::Checkpoint(Hero *target, LevelBuilder builder) : hero(target), levelBuilder(builder)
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
    if (!hero.isValid())
        return 1;
    if (level == LAST_LEVEL) {
        winGame();
    } else {
        const kv::Vector p = getPosition();
        // The checkpoint is kept across the level change, so this move is where it stands in the
        // next level: each level reached puts it 10 cells further right.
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
    // A null builder still clears the level; only the new level's objects are not made.
    if (levelBuilder)
        levelBuilder(level, hero.getAs<Hero>());
}

void Checkpoint::clearLevel()
{
    kv::WorldManager &world = kv::WorldManager::instance();
    const kv::ObjectList objects = world.getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        kv::Object *object = objects.at(i);
        // The hero is moved before the kept-type check; being of a kept type, it then stays in the
        // world.
        if (object->getType() == "Hero")
            object->setPosition(LEVEL_START);
        // Taken out, not deleted: collision events of the current move still
        // reach it, and its holders may hand it back later. The world frees it.
        if (!isKeptType(object->getType()))
            world.removeObject(object);
    }
}

void Checkpoint::winGame()
{
    if (kv::Object *parked = hero.get())
        parked->setPosition(HERO_PARKED_AFTER_WIN);
    kv::WorldManager &world = kv::WorldManager::instance();
    const kv::ObjectList objects = world.getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        // The checkpoint is not of type Hero, so it marks itself for deletion too.
        if (objects.at(i)->getType() != "Hero")
            world.markForDeletion(objects.at(i));
    }
    new GameWin;
}
