// The checkpoint: level changes, the later levels and the win.
#include "GameHarness.h"

#include "Bat.h"
#include "Checkpoint.h"
#include "GameWin.h"
#include "Hero.h"
#include "Skeleton.h"

#include "EventCollision.h"
#include "GameManager.h"
#include "Random.h"
#include "ResourceManager.h"
#include "Sprite.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kvtest;
using kv::KeyCode;

namespace {

// One expected object in a level layout: its type, sprite label and position.
struct Piece {
    const char *type;
    const char *sprite;
    float x, y;
};

// The order matters: layouts are compared item by item in world order, after the kept objects.
const std::vector<Piece> LEVEL_2 = {
    {"Ground", "ground", 70, 80}, {"Ground", "ledge", 25, 63},    {"Ground", "ledge", 70, 40},
    {"Ground", "ledge", 50, 50},  {"Mole", "mole-right", 50, 40}, {"Skeleton", "skeleton", 80, 10},
    {"Ground", "ledge", 20, 25},  {"Bat", "bat", 20, 43},         {"Bat", "bat", 50, 66},
};

const std::vector<Piece> LEVEL_4 = {
    {"Ground", "ground", 70, 80},     {"Ground", "ledge", 10, 65},    {"Ground", "ledge", 50, 65},
    {"Ground", "ledge", 90, 65},      {"Mole", "mole-right", 15, 55}, {"Mole", "mole-right", 50, 55},
    {"Mole", "mole-right", 100, 55},  {"Ground", "ledge", 25, 50},    {"Ground", "ledge", 75, 50},
    {"Mole", "mole-right", 25, 45},   {"Mole", "mole-right", 75, 45}, {"Ground", "ledge", 50, 35},
    {"Skeleton", "skeleton", 85, 10},
};

/// Level 3 as the engine's generator lays it out from its unseeded state.
std::vector<Piece> level3FromUnseededRand(std::vector<float> &speeds)
{
    // A fresh generator replays the engine's unseeded sequence.
    kv::Random unseeded;
    std::vector<Piece> pieces = {{"Ground", "ground", 70, 80}};
    for (float y : {60.0f, 50.0f, 40.0f, 30.0f, 20.0f}) {
        // Two draws per bat, x first and then speed; swapping them would change the expected
        // layout.
        const int r1 = unseeded.next();
        const int r2 = unseeded.next();
        // r1 % 91 lies between 0 and 90, so x lies between 5 and 95.
        pieces.push_back({"Bat", "bat", static_cast<float>(r1 % 91 + 5), y});
        // r2 % 3 picks 0, 1 or 2, which gives a speed of 0.3, 0.8 or 1.3.
        speeds.push_back(static_cast<float>((r2 % 3) * 0.5 + 0.3));
    }
    pieces.push_back({"Skeleton", "skeleton", 40, 45});
    return pieces;
}

/// The first level in play, the hero at rest on the ground.
class Levels : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.startPlaying();
        hero = findObject<Hero>();
        checkpoint = findObject<Checkpoint>();
        // Thirty frames let the hero settle before any test moves it.
        game.frame(30);
    }

    /// Drops the hero onto the checkpoint from above and runs frames until it touches.
    void touchCheckpoint()
    {
        const int level = checkpoint->getLevel();
        // Dropped from y 4 directly above the checkpoint, with its velocity cleared, so it falls
        // straight onto it.
        hero->setPosition(kv::Vector(checkpoint->getPosition().x, 4));
        hero->setVelocity(kv::Vector(0, 0));
        const int frames =
            game.frameUntil([&] { return checkpoint->getLevel() != level || findObject<GameWin>(); }, 30);
        ASSERT_GE(frames, 0);
    }

    /// The objects after the kept ones, compared with a layout.
    void expectLayout(const std::vector<Piece> &layout, std::size_t keptCount)
    {
        const std::vector<kv::Object *> objects = allObjects();
        // The kept objects come first in world order, and the new level's objects follow in layout
        // order.
        ASSERT_EQ(objects.size(), keptCount + layout.size());
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const kv::Object *object = objects[keptCount + i];
            EXPECT_EQ(object->getType(), layout[i].type) << i;
            EXPECT_EQ(spriteLabel(object), layout[i].sprite) << i;
            EXPECT_EQ(object->getPosition(), kv::Vector(layout[i].x, layout[i].y)) << i << " " << layout[i].type;
        }
    }

    GameHarness game;
    Hero *hero = nullptr;
    Checkpoint *checkpoint = nullptr;
};

} // namespace

TEST_F(Levels, TouchingTheCheckpointBuildsLevelTwoAndKeepsThePermanentObjects)
{
    const std::vector<kv::Object *> kept = keptObjects();
    // Eleven objects survive every level change.
    ASSERT_EQ(kept.size(), 11u);
    std::vector<kv::Object *> leaving;
    for (kv::Object *object : allObjects()) {
        if (!Checkpoint::isKeptType(object->getType()))
            leaving.push_back(object);
    }
    ASSERT_EQ(leaving.size(), 8u); // two reticles, ground, four ledges, mole

    touchCheckpoint();
    EXPECT_EQ(checkpoint->getLevel(), 2);
    // The log shows the old level and then the new one for each change.
    EXPECT_NE(game.log().find("nextLevel 1nextLevel 2"), std::string::npos);
    EXPECT_EQ(hero->getPosition(), kv::Vector(70, 75));
    // After a level change the checkpoint sits at x 10 times the new level.
    EXPECT_EQ(checkpoint->getPosition(), kv::Vector(20, 10));

    const std::vector<kv::Object *> objects = allObjects();
    ASSERT_EQ(objects.size(), kept.size() + LEVEL_2.size());
    // The kept objects stay the same objects, in the same order, at the front.
    EXPECT_EQ(std::vector<kv::Object *>(objects.begin(), objects.begin() + kept.size()), kept);
    for (std::size_t i = 0; i < LEVEL_2.size(); ++i) {
        const kv::Object *object = objects[kept.size() + i];
        EXPECT_EQ(object->getType(), LEVEL_2[i].type) << i;
        // Made during the hero's move, the bats already flew one step in that update.
        const float dx = object->getType() == "Bat" ? -1.0f : 0.0f;
        EXPECT_EQ(object->getPosition(), kv::Vector(LEVEL_2[i].x + dx, LEVEL_2[i].y)) << i;
    }
    for (kv::Object *object : leaving)
        EXPECT_TRUE(kv::WorldManager::instance().isDetached(object)) << object->getType();
}

TEST_F(Levels, EachLevelChangeBuildsItsLayoutAfterTheSameKeptObjects)
{
    const std::vector<kv::Object *> kept = keptObjects();

    // Called directly rather than through a touch, so the bats have not moved yet and layouts
    // match exactly.
    checkpoint->nextLevel();
    EXPECT_EQ(keptObjects(), kept);
    expectLayout(LEVEL_2, kept.size());

    checkpoint->nextLevel();
    EXPECT_EQ(keptObjects(), kept);
    std::vector<float> speeds;
    expectLayout(level3FromUnseededRand(speeds), kept.size());
    const std::vector<Bat *> bats = findObjects<Bat>();
    ASSERT_EQ(bats.size(), 5u);
    for (std::size_t i = 0; i < bats.size(); ++i) {
        EXPECT_EQ(bats[i]->getVelocity(), kv::Vector(speeds[i], 0));
        // Exact float equality is safe here because each speed came from the same expression as in
        // the generator.
        EXPECT_TRUE(speeds[i] == 0.3f || speeds[i] == 0.8f || speeds[i] == 1.3f);
        EXPECT_GE(bats[i]->getPosition().x, 5);
        EXPECT_LE(bats[i]->getPosition().x, 95);
    }

    const Captured out = capture([&] { checkpoint->nextLevel(); });
    EXPECT_EQ(out.out, "Level 4");
    EXPECT_EQ(keptObjects(), kept);
    expectLayout(LEVEL_4, kept.size());
    // Level four's skeletons start with a fire countdown of 50.
    for (Skeleton *skeleton : findObjects<Skeleton>())
        EXPECT_EQ(skeleton->getFireCountdown(), 50);

    EXPECT_NE(game.log().find("nextLevel 1nextLevel 2nextLevel 2nextLevel 3nextLevel 3nextLevel 4"), std::string::npos);
}

TEST_F(Levels, ALevelThreeBatFliesRightAtItsOwnSpeed)
{
    checkpoint->nextLevel();
    checkpoint->nextLevel();
    std::vector<float> speeds;
    // Only the speeds are wanted; the generator here is separate from the one that built the
    // level.
    level3FromUnseededRand(speeds);
    Bat *bat = findObjects<Bat>().front();
    const kv::Vector start = bat->getPosition();
    game.frame();
    // One frame moves the first bat right by its own speed.
    EXPECT_FLOAT_EQ(bat->getPosition().x, start.x + speeds.front());
    EXPECT_EQ(bat->getPosition().y, start.y);
}

TEST_F(Levels, ThreeTouchesLeadToLevelFourAndTheFourthWinsTheGame)
{
    const std::vector<kv::Object *> kept = keptObjects();
    for (int level = 2; level <= 4; ++level) {
        touchCheckpoint();
        ASSERT_EQ(checkpoint->getLevel(), level);
        // Levels 2, 3 and 4 put the checkpoint at x 20, 30 and 40.
        EXPECT_EQ(checkpoint->getPosition(), kv::Vector(10.0f * level, 10));
        EXPECT_EQ(hero->getPosition(), kv::Vector(70, 75));
        EXPECT_EQ(keptObjects(), kept);
        // A few frames pass between touches so that each touch starts from a quiet world.
        game.frame(5);
    }

    touchCheckpoint();
    ASSERT_NE(findObject<GameWin>(), nullptr);
    EXPECT_EQ(checkpoint->getLevel(), 4);
    EXPECT_EQ(checkpoint->getPosition(), kv::Vector(40, 10));
    // On the win the hero is moved far above the world rather than removed.
    EXPECT_EQ(hero->getPosition(), kv::Vector(0, -500));
    game.frame();
    // Everything but the hero went in this update; the win screen came after the marks.
    const std::vector<kv::Object *> left = allObjects();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], hero);
    EXPECT_EQ(left[1]->getType(), "GameWin");

    // The win screen lasts ten steps per frame of its sprite: one frame above, lifetime − 2 here
    // and the next one make exactly the lifetime.
    const int lifetime = kv::ResourceManager::instance().getSprite("win1")->getFrameCount() * 10;
    game.frame(lifetime - 2);
    EXPECT_FALSE(kv::GameManager::instance().isFinished());
    game.frame();
    EXPECT_TRUE(kv::GameManager::instance().isFinished());
    EXPECT_EQ(findObject<GameWin>(), nullptr);
    EXPECT_EQ(allObjects(), std::vector<kv::Object *>{hero});

    // The hero is still in the world when it stops: its game over is made and freed then.
    const Captured out = capture([&] { game.stop(); });
    EXPECT_EQ(out.out, "Should be deleted");
    EXPECT_TRUE(allObjects().empty());
}

TEST_F(Levels, AnIntangibleHeroPassesThroughTheCheckpoint)
{
    hero->setSolidness(kv::Solidness::Intangible);
    // Dropped onto the checkpoint just as touchCheckpoint does, but intangible.
    hero->setPosition(kv::Vector(10, 4));
    hero->setVelocity(kv::Vector(0, 0));
    game.frame(25);
    // The hero's bottom ends below y 12 and the level is unchanged, so it fell through.
    EXPECT_GT(hero->getPosition().y - 1.5f, 12);
    EXPECT_EQ(checkpoint->getLevel(), 1);
}

TEST_F(Levels, CollisionsWithoutTheHeroChangeNothing)
{
    // A bat flying near the checkpoint collides with it without the hero.
    spawn<Bat>(kv::Vector(20, 10));
    game.frame(20);
    EXPECT_EQ(checkpoint->getLevel(), 1);
    EXPECT_EQ(checkpoint->getPosition(), kv::Vector(10, 10));
    kv::Object *bat = firstOfType("Bat");
    kv::EventCollision touch(bat, checkpoint, bat->getPosition());
    // The event is still reported as handled, but the level stays at 1.
    EXPECT_EQ(checkpoint->handleEvent(&touch), 1);
    EXPECT_EQ(checkpoint->getLevel(), 1);
}

// The checkpoint keeps its hero; once the hero is destroyed no level change
// or win may go through it.
TEST_F(Levels, ACheckpointWhoseHeroIsGoneChangesNothing)
{
    const kv::ObjectRef heroRef(hero);
    game.press(KeyCode::Q);
    game.frame();
    ASSERT_FALSE(heroRef.isValid());
    const std::vector<kv::Object *> before = allObjects();
    // A Recorder given the type "Hero", placed to touch the checkpoint.
    auto *impostor = spawn<Recorder>(kv::Vector(10, 13), "Hero");
    kv::EventCollision touch(impostor, checkpoint, kv::Vector(10, 12));
    EXPECT_EQ(checkpoint->handleEvent(&touch), 1);
    EXPECT_EQ(checkpoint->getLevel(), 1);
    EXPECT_EQ(checkpoint->getPosition(), kv::Vector(10, 10));
    std::vector<kv::Object *> after = allObjects();
    // Drops the impostor, the newest object, so the rest of the world can be compared unchanged.
    after.pop_back();
    EXPECT_EQ(after, before);

    // winGame called directly still makes the win screen.
    checkpoint->winGame();
    EXPECT_NE(findObject<GameWin>(), nullptr);
}
