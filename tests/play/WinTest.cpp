// The whole game won as a player wins it: the start screen, P, the four levels
// climbed with the keys of PlayScripts.h, the win screen and the end. Every
// frame is the real frame; the keys arrive at the input stage like window keys.
#include "GameHarness.h"
#include "InputScript.h"
#include "PlayScripts.h"

#include "Checkpoint.h"
#include "Hero.h"

#include "GameManager.h"
#include "ResourceManager.h"
#include "Sprite.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

using namespace kvtest;
using namespace kvplay;

namespace {

/// A new level's object as the frame that built it leaves it: made during the
/// hero's move, a bat has already flown one step by its velocity in that update.
struct Placed {
    const char *type;
    const char *sprite;
    float x, y;
    float vx;
};

const std::vector<Placed> LEVEL_2 = {
    {"Ground", "ground", 70, 80, 0}, {"Ground", "ledge", 25, 63, 0},    {"Ground", "ledge", 70, 40, 0},
    {"Ground", "ledge", 50, 50, 0},  {"Mole", "mole-right", 50, 40, 0}, {"Skeleton", "skeleton", 80, 10, 0},
    {"Ground", "ledge", 20, 25, 0},  {"Bat", "bat", 20, 43, -1},        {"Bat", "bat", 50, 66, -1},
};

// The five bats come from the engine's generator, never seeded: in a fresh
// process always these places and speeds, on every system.
const std::vector<Placed> LEVEL_3 = {
    {"Ground", "ground", 70, 80, 0},     {"Bat", "bat", 83, 60, 0.8f}, {"Bat", "bat", 42, 50, 0.8f},
    {"Bat", "bat", 6, 40, 0.8f},         {"Bat", "bat", 43, 30, 0.3f}, {"Bat", "bat", 6, 20, 0.8f},
    {"Skeleton", "skeleton", 40, 45, 0},
};

const std::vector<Placed> LEVEL_4 = {
    {"Ground", "ground", 70, 80, 0},     {"Ground", "ledge", 10, 65, 0},    {"Ground", "ledge", 50, 65, 0},
    {"Ground", "ledge", 90, 65, 0},      {"Mole", "mole-right", 15, 55, 0}, {"Mole", "mole-right", 50, 55, 0},
    {"Mole", "mole-right", 100, 55, 0},  {"Ground", "ledge", 25, 50, 0},    {"Ground", "ledge", 75, 50, 0},
    {"Mole", "mole-right", 25, 45, 0},   {"Mole", "mole-right", 75, 45, 0}, {"Ground", "ledge", 50, 35, 0},
    {"Skeleton", "skeleton", 85, 10, 0},
};

const std::vector<Placed> *const LAYOUTS[] = {nullptr, nullptr, &LEVEL_2, &LEVEL_3, &LEVEL_4};

class Win : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game keeps process-wide state a playthrough depends on.
        ASSERT_EQ(kv::GameManager::instance().getStepCount(), 0) << "a playthrough needs a process of its own";
    }

    /// Plays a level's keys; the level must change (or the game be won) in
    /// exactly the stage's last step. keptBefore: the kept objects ahead of
    /// that step.
    void climb(int level, const Stage &stage, std::vector<kv::Object *> &keptBefore)
    {
        keptBefore = keptObjects();
        const int ended = play(stage.keys, stage.endStep, [&] {
            if (checkpointLevel() != level || winShown())
                return true;
            keptBefore = keptObjects();
            return false;
        });
        ASSERT_EQ(ended, stage.endStep) << "level " << level;
    }

    /// The objects after the kept ones are the level's, in creation order.
    void expectLayout(const std::vector<Placed> &layout, std::size_t keptCount)
    {
        const std::vector<kv::Object *> objects = allObjects();
        ASSERT_EQ(objects.size(), keptCount + layout.size());
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const kv::Object *object = objects[keptCount + i];
            const Placed &placed = layout[i];
            EXPECT_EQ(object->getType(), placed.type) << i;
            EXPECT_EQ(spriteLabel(object), placed.sprite) << i;
            EXPECT_EQ(object->getVelocity(), kv::Vector(placed.vx, 0)) << i;
            EXPECT_FLOAT_EQ(object->getPosition().x, placed.x + placed.vx) << i << " " << placed.type;
            EXPECT_EQ(object->getPosition().y, placed.y) << i << " " << placed.type;
        }
    }

    GameHarness game;
};

} // namespace

TEST_F(Win, FromTheStartScreenThroughFourLevelsToTheWinScreen)
{
    ASSERT_EQ(WIN.size(), 4u);
    game.populate();
    ASSERT_NE(firstOfType("GameStart"), nullptr);
    playSteps(START.keys, START.endStep);
    ASSERT_EQ(checkpointLevel(), 1);
    ASSERT_EQ(firstOfType("GameStart"), nullptr);
    Hero *hero = findObject<Hero>();
    auto *checkpoint = findObject<Checkpoint>();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(checkpoint, nullptr);

    for (int level = 1; level < 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::vector<kv::Object *> keptBefore;
        climb(level, WIN[level - 1], keptBefore);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(checkpoint->getLevel(), level + 1);
        EXPECT_EQ(hero->getLives(), 3);
        EXPECT_EQ(hero->getPosition(), kv::Vector(70, 75));
        EXPECT_EQ(checkpoint->getPosition(), kv::Vector(10.0f * (level + 1), 10));
        const std::vector<kv::Object *> kept = keptObjects();
        EXPECT_EQ(kept, keptBefore);
        EXPECT_EQ(kept.size(), 11u); // four views, two backgrounds, bar, hero, checkpoint, two walls
        expectLayout(*LAYOUTS[level + 1], kept.size());
    }

    std::vector<kv::Object *> keptBefore;
    climb(4, WIN[3], keptBefore);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(winShown());
    EXPECT_EQ(checkpoint->getLevel(), 4);
    EXPECT_EQ(hero->getPosition(), kv::Vector(0, -500));
    EXPECT_EQ(hero->getLives(), 3);
    // Everything but the hero is marked: still here now, gone in the next update,
    // which leaves the hero, the win screen made after the marks, and an
    // explosion for every arrow that was in flight.
    EXPECT_EQ(keptObjects(), keptBefore);
    const int arrows = countOfType("Arrow");
    game.frame();
    const std::vector<kv::Object *> left = allObjects();
    ASSERT_EQ(left.size(), 2u + arrows);
    EXPECT_EQ(left[0], hero);
    EXPECT_EQ(left[1]->getType(), "GameWin");
    EXPECT_EQ(countOfType("Explosion"), arrows);
    EXPECT_FALSE(kv::GameManager::instance().isFinished());

    // The win screen stays for its picture's frames times 10 steps, counted
    // from the step after the one that made it.
    const int lifetime = kv::ResourceManager::instance().getSprite("win1")->getFrameCount() * 10;
    const int frames = game.frameUntil([] { return kv::GameManager::instance().isFinished(); }, 1000);
    EXPECT_EQ(frames, lifetime - 1);
    EXPECT_FALSE(winShown());
    EXPECT_EQ(allObjects(), std::vector<kv::Object *>{hero});
}
