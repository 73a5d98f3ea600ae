#include "Levels.h"

#include "Bar.h"
#include "Bat.h"
#include "Checkpoint.h"
#include "Ground.h"
#include "Hero.h"
#include "Ledge.h"
#include "Mole.h"
#include "Skeleton.h"
#include "Wall.h"

#include "Random.h"
#include "ViewObject.h"

#include <iostream>
#include <vector>

namespace {

enum class Kind {
    Background,
    Bar,
    Hero,
    Checkpoint, ///< given the hero made before it
    Wall,
    Ground,
    Ledge,
    Mole,
    Skeleton, ///< given the hero
    Bat,
    RandomBat, ///< at the row y, with a random x and rightward speed
};

struct Placement {
    Kind kind;
    float x;
    float y;
};

struct Level {
    const char *announcement; ///< written to the standard output first, or null
    std::vector<Placement> placements;
};

// The order of creation is the order of the world's list: it decides the
// drawing order and which object probes report first. The bar must come
// before the hero so that it sees every Space event first. Level 1 also makes
// the objects that every level change keeps.
const Level LEVELS[] = {
    {nullptr,
     {
         {Kind::Background, 20, 50},
         {Kind::Background, 85, 70},
         {Kind::Bar, 70, 56},
         {Kind::Hero, 70, 70},
         {Kind::Checkpoint, 10, 10},
         {Kind::Wall, 0, 40},
         {Kind::Wall, 108, 44},
         {Kind::Ground, 70, 80},
         {Kind::Ledge, 70, 65},
         {Kind::Ledge, 30, 55},
         {Kind::Ledge, 50, 35},
         {Kind::Ledge, 15, 25},
         {Kind::Mole, 60, 40},
     }},
    {nullptr,
     {
         {Kind::Ground, 70, 80},
         {Kind::Ledge, 25, 63},
         {Kind::Ledge, 70, 40},
         {Kind::Ledge, 50, 50},
         {Kind::Mole, 50, 40},
         {Kind::Skeleton, 80, 10},
         {Kind::Ledge, 20, 25},
         {Kind::Bat, 20, 43},
         {Kind::Bat, 50, 66},
     }},
    {nullptr,
     {
         {Kind::Ground, 70, 80},
         {Kind::RandomBat, 0, 60},
         {Kind::RandomBat, 0, 50},
         {Kind::RandomBat, 0, 40},
         {Kind::RandomBat, 0, 30},
         {Kind::RandomBat, 0, 20},
         {Kind::Skeleton, 40, 45},
     }},
    {"Level 4",
     {
         {Kind::Ground, 70, 80},
         {Kind::Ledge, 10, 65},
         {Kind::Ledge, 50, 65},
         {Kind::Ledge, 90, 65},
         {Kind::Mole, 15, 55},
         {Kind::Mole, 50, 55},
         {Kind::Mole, 100, 55},
         {Kind::Ledge, 25, 50},
         {Kind::Ledge, 75, 50},
         {Kind::Mole, 25, 45},
         {Kind::Mole, 75, 45},
         {Kind::Ledge, 50, 35},
         {Kind::Skeleton, 85, 10},
     }},
};

constexpr int LEVEL_COUNT = static_cast<int>(sizeof LEVELS / sizeof LEVELS[0]);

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

void buildHeadsUpDisplay()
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

void place(kv::Object *object, kv::Vector where) { object->setPosition(where); }

void addBackground(kv::Vector where)
{
    auto *background = new kv::Object;
    background->setType("Background");
    background->setSprite("background");
    background->setSolidness(kv::Solidness::Intangible);
    background->setPosition(where);
}

void addBar(kv::Vector where)
{
    Bar *bar = new Bar;
    bar->setSolidness(kv::Solidness::Intangible);
    bar->setPosition(where);
    bar->setType("Bar");
    bar->setSprite("bar");
}

// The engine's generator is never seeded, so these bats come out the same in
// every run and on every system (glibc's rand() sequence): two draws per bat,
// its place first, then its speed.
void addRandomBat(float y)
{
    Bat *bat = new Bat;
    const int r1 = kv::rand();
    const int r2 = kv::rand();
    const float x = static_cast<float>(r1 % 91 + 5);
    const float speed = static_cast<float>((r2 % 3) * 0.5 + 0.3);
    bat->setPosition(kv::Vector(x, y));
    bat->setVelocity(kv::Vector(speed, 0));
}

/// Creates one object of a level; a hero it makes becomes the one later
/// objects are given.
void create(const Placement &placement, Hero *&hero)
{
    const kv::Vector where(placement.x, placement.y);
    switch (placement.kind) {
    case Kind::Background: addBackground(where); break;
    case Kind::Bar: addBar(where); break;
    case Kind::Hero:
        hero = new Hero;
        place(hero, where);
        break;
    case Kind::Checkpoint: place(new Checkpoint(hero, buildLevel), where); break;
    case Kind::Wall: place(new Wall, where); break;
    case Kind::Ground: place(new Ground, where); break;
    case Kind::Ledge: place(new Ledge, where); break;
    case Kind::Mole: place(new Mole, where); break;
    case Kind::Skeleton: place(new Skeleton(hero), where); break;
    case Kind::Bat: place(new Bat, where); break;
    case Kind::RandomBat: addRandomBat(placement.y); break;
    }
}

} // namespace

void buildFirstLevel()
{
    buildHeadsUpDisplay();
    buildLevel(1, nullptr);
}

void buildLevel(int level, Hero *hero)
{
    if (level < 1 || level > LEVEL_COUNT)
        return;
    const Level &contents = LEVELS[level - 1];
    if (contents.announcement)
        std::cout << contents.announcement;
    for (const Placement &placement : contents.placements)
        create(placement, hero);
}
