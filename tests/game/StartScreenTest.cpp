// The resource table, the start screen and the first level it builds.
#include "GameHarness.h"

#include "Bar.h"
#include "Checkpoint.h"
#include "GameStart.h"
#include "Hero.h"
#include "Mole.h"

#include "EventMouse.h"
#include "GameManager.h"
#include "InputManager.h"
#include "ResourceManager.h"
#include "Sprite.h"
#include "ViewObject.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// One row of the expected resource table: the kind picks which manager getter the test calls, and
// the label is the name the resource must be found under.
struct Loaded {
    const char *kind;
    const char *label;
};

// The table has 22 sprite rows, 11 sound rows and 4 music rows, the same counts the test expects
// from the manager. Its labels are distinct within each kind, so when the counts match, every
// resource the manager loaded appears here.
const Loaded TABLE[] = {
    {"sprite", "skeleton"},   {"sprite", "mole-right"}, {"sprite", "background"}, {"sprite", "hero-extend"},
    {"sprite", "win1"},       {"sprite", "mole"},       {"sprite", "arrow"},      {"sprite", "hero-crouch"},
    {"sprite", "hero-squat"}, {"sprite", "bar"},        {"sprite", "barPower"},   {"sprite", "checkpoint"},
    {"sprite", "ledge"},      {"sprite", "wall"},       {"sprite", "saucer"},     {"sprite", "bat"},
    {"sprite", "ground"},     {"sprite", "hero"},       {"sprite", "bullet"},     {"sprite", "explosion"},
    {"sprite", "gamestart"},  {"sprite", "gameover"},   {"sound", "fire"},        {"sound", "explode"},
    {"sound", "nuke"},        {"sound", "jump"},        {"sound", "footsteps"},   {"sound", "chargeUp"},
    {"sound", "win"},         {"sound", "fall"},        {"sound", "game over"},   {"sound", "scream"},
    {"sound", "boom"},        {"music", "wind"},        {"music", "start music"}, {"music", "igm"},
    {"music", "menu"},
};

// A linear scan that returns the first view object whose label matches exactly, or nullptr when
// none does, so callers that dereference the result need it to exist.
kv::ViewObject *viewWithLabel(const std::string &label)
{
    for (kv::ViewObject *view : findObjects<kv::ViewObject>()) {
        if (view->getLabel() == label)
            return view;
    }
    return nullptr;
}

} // namespace

TEST(Resources, EveryRowOfTheTableLoadsUnderItsLabel)
{
    GameHarness game;
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    EXPECT_EQ(resources.getSpriteCount(), 22);
    EXPECT_EQ(resources.getSoundCount(), 11);
    EXPECT_EQ(resources.getMusicCount(), 4);
    for (const Loaded &row : TABLE) {
        const std::string kind = row.kind;
        // Any kind other than "sprite" or "sound" falls through to the music lookup, so a misspelt
        // kind would be checked as music.
        const bool found = kind == "sprite"  ? resources.getSprite(row.label) != nullptr
                           : kind == "sound" ? resources.getSound(row.label) != nullptr
                                             : resources.getMusic(row.label) != nullptr;
        // The streamed kind and label name the failing row, because one failure would otherwise
        // look like any other.
        EXPECT_TRUE(found) << kind << " " << row.label;
    }
    // Label and file differ: "win1" is the win picture, "win" the win sound.
    ASSERT_NE(resources.getSprite("win1"), nullptr);
    EXPECT_EQ(resources.getSprite("win1")->getWidth(), 84);
    // Labels are looked up per kind: "win" exists only as a sound, so asking for it as a sprite
    // returns nullptr.
    EXPECT_EQ(resources.getSprite("win"), nullptr);
}

TEST(StartScreen, ShowsTheTitleAndPlaysMenuAndWind)
{
    GameHarness game;
    // The output of populate() is captured so it can be compared whole: it must print exactly
    // "GameStarted" and nothing more.
    const Captured out = capture([&] { game.populate(); });
    EXPECT_EQ(out.out, "GameStarted");
    // Populating builds only the start screen; no level object exists yet.
    ASSERT_EQ(allObjects().size(), 1u);
    GameStart *start = findObject<GameStart>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getType(), "GameStart");
    EXPECT_EQ(spriteLabel(start), "gamestart");
    EXPECT_EQ(start->getPosition(), kv::Vector(55, 40));
    EXPECT_EQ(start->getSolidness(), kv::Solidness::Solid);
    EXPECT_TRUE(kv::ResourceManager::instance().getMusic("menu")->isPlaying());
    EXPECT_TRUE(kv::ResourceManager::instance().getMusic("wind")->isPlaying());
}

TEST(StartScreen, QEndsTheProgramWithoutBuildingALevel)
{
    GameHarness game;
    game.populate();
    // The press is only queued here; the frame that follows delivers it, and that frame must end
    // the program without building anything.
    game.press(kv::KeyCode::Q);
    game.frame();
    EXPECT_TRUE(kv::GameManager::instance().isFinished());
    EXPECT_EQ(allObjects().size(), 1u);
    EXPECT_EQ(countOfType("Hero"), 0);
}

TEST(StartScreen, OtherKeysReleasesAndTheMouseChangeNothing)
{
    GameHarness game;
    game.populate();
    GameStart *start = findObject<GameStart>();
    // None of these keys is Q or P, which are the two keys that act on the start screen.
    for (kv::KeyCode key : {kv::KeyCode::A, kv::KeyCode::Space, kv::KeyCode::Escape, kv::KeyCode::Digit0}) {
        game.press(key);
        game.release(key);
    }
    // A release of P with no press must not start a game; only the press does, as the next test
    // shows.
    game.release(kv::KeyCode::P);
    kv::InputManager::instance().injectMouse(kv::MouseAction::Moved, kv::Vector(300, 200));
    kv::InputManager::instance().injectMouse(kv::MouseAction::Clicked, kv::Vector(300, 200));
    // Several frames give the queued keys and mouse actions time to be delivered before the world
    // is checked.
    game.frame(3);
    ASSERT_EQ(allObjects().size(), 1u);
    EXPECT_EQ(allObjects().front(), start);
    EXPECT_FALSE(kv::GameManager::instance().isFinished());

    kv::EventKeyboard release;
    release.setKey(kv::KeyCode::P);
    release.setKeyAction(kv::KeyAction::Released);
    // The start screen reports a P release as handled (1) even though it builds nothing, while a
    // mouse event is reported as not handled (0).
    EXPECT_EQ(start->handleEvent(&release), 1);
    kv::EventMouse mouse;
    EXPECT_EQ(start->handleEvent(&mouse), 0);
}

TEST(StartScreen, PBuildsLevelOneAndTheStartScreenIsGoneInThatFrame)
{
    GameHarness game;
    game.populate();
    game.press(kv::KeyCode::P);
    // The level is built inside the one frame that delivers the press, and the start screen is
    // removed in that same frame.
    const Captured out = capture([&] { game.frame(); });
    EXPECT_NE(out.out.find("PRESSED"), std::string::npos);
    EXPECT_EQ(findObject<GameStart>(), nullptr);

    struct Expected {
        const char *type;
        float x, y;
    };
    // Creation order decides list order; the bar comes before the hero.
    const Expected order[] = {
        {"ViewObject", 10, 2},  {"ViewObject", 10, 1},  {"ViewObject", 37, 1},  {"ViewObject", 37, 2},
        {"Background", 20, 50}, {"Background", 85, 70}, {"Bar", 70, 56},        {"Reticle", 80, 50},
        {"Hero", 70, 70},       {"Reticle", 80, 50},    {"Checkpoint", 10, 10}, {"Wall", 0, 40},
        {"Wall", 108, 44},      {"Ground", 70, 80},     {"Ground", 70, 65},     {"Ground", 30, 55},
        {"Ground", 50, 35},     {"Ground", 15, 25},     {"Mole", 60, 40},
    };
    const std::vector<kv::Object *> objects = allObjects();
    // Nineteen objects: four views, two backgrounds, the bar, two reticles, the hero, the
    // checkpoint, two walls, five ground pieces and the mole.
    ASSERT_EQ(objects.size(), std::size(order));
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]->getType(), order[i].type) << i;
        // Nothing moves in the frame that builds the level: the bar, hero and
        // mole have no velocity before their first step.
        EXPECT_EQ(objects[i]->getPosition(), kv::Vector(order[i].x, order[i].y)) << i << " " << order[i].type;
    }
    // Both background objects draw the "background" sprite and are intangible, so they never take
    // part in collisions.
    for (kv::Object *background : objectsOfType("Background")) {
        EXPECT_EQ(spriteLabel(background), "background");
        EXPECT_EQ(background->getSolidness(), kv::Solidness::Intangible);
    }
    Bar *bar = findObject<Bar>();
    EXPECT_EQ(bar->getSolidness(), kv::Solidness::Intangible);
    EXPECT_EQ(spriteLabel(bar), "bar");
    // Indices 14 to 17 are the four raised pieces. Their type is "Ground" but their sprite is
    // "ledge", while index 13 is the full-width ground.
    for (int i = 14; i <= 17; ++i)
        EXPECT_EQ(spriteLabel(objects[i]), "ledge");

    ASSERT_NE(viewWithLabel("LIVES:"), nullptr);
    // The level starts with 3 lives and a score of 100.
    EXPECT_EQ(viewWithLabel("LIVES:")->getText(), "LIVES: 3");
    EXPECT_EQ(viewWithLabel("SCORE:")->getText(), "SCORE: 100");
    EXPECT_EQ(viewWithLabel("----------")->getText(), "----------");

    // Starting the level stops the menu music but leaves the wind playing.
    EXPECT_FALSE(kv::ResourceManager::instance().getMusic("menu")->isPlaying());
    EXPECT_TRUE(kv::ResourceManager::instance().getMusic("wind")->isPlaying());
}

TEST(StartScreen, PressAndReleaseStartExactlyOneGame)
{
    GameHarness game;
    // After startPlaying, five further frames must not build a second level, so each piece is
    // still counted exactly once.
    game.startPlaying();
    game.frame(5);
    EXPECT_EQ(countOfType("Hero"), 1);
    EXPECT_EQ(countOfType("Bar"), 1);
    EXPECT_EQ(countOfType("Checkpoint"), 1);
    EXPECT_EQ(findObject<Checkpoint>()->getLevel(), 1);
}

TEST(StartScreen, LevelOnePiecesStandClearOfEachOther)
{
    GameHarness game;
    game.startPlaying();
    // Each placed object overlaps no solid object where it was put, except
    // the walls, whose feet reach into the ground.
    for (kv::Object *object : allObjects()) {
        // Intangible objects are skipped, because they collide with nothing.
        if (object->getSolidness() == kv::Solidness::Intangible)
            continue;
        // getCollisions at an object's own position lists the solid objects its box overlaps
        // there.
        const kv::ObjectList touching = kv::WorldManager::instance().getCollisions(object, object->getPosition());
        for (int i = 0; i < touching.getCount(); ++i) {
            // A touching pair passes only when one side is a Wall, since the walls' feet reach
            // into the ground.
            const bool wallOnGround = object->getType() == "Wall" || touching.at(i)->getType() == "Wall";
            EXPECT_TRUE(wallOnGround) << object->getType() << " at " << object->getPosition().x << ","
                                      << object->getPosition().y << " touches " << touching.at(i)->getType();
        }
    }
    Hero *hero = findObject<Hero>();
    // Five cells below its start, at (70, 75), the hero still overlaps nothing, so it has room to
    // fall before it reaches the ground at y 80.
    EXPECT_TRUE(kv::WorldManager::instance().getCollisions(hero, kv::Vector(70, 75)).isEmpty());
}
