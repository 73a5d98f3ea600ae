// The game lost as a player loses it: every life taken a different way (a
// mole's touch, an arrow, a fall out of the world) with the keys of
// PlayScripts.h, then the game-over screen and the end; and giving up with Q.
#include "GameHarness.h"
#include "InputScript.h"
#include "PlayScripts.h"

#include "Checkpoint.h"
#include "Hero.h"

#include "GameManager.h"
#include "ResourceManager.h"
#include "Sprite.h"
#include "ViewObject.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace kvtest;
using namespace kvplay;

namespace {

kv::ViewObject *livesView()
{
    for (kv::ViewObject *view : findObjects<kv::ViewObject>()) {
        if (view->getLabel() == "LIVES:")
            return view;
    }
    return nullptr;
}

int gameOverLifetime() { return kv::ResourceManager::instance().getSprite("gameover")->getFrameCount() * 10; }

/// How each stage of LOSSES ends.
struct Ending {
    int level;     // the level the stage is played in
    bool lifeLost; // a life lost, else the level climbed
    Loss loss;     // what took the life
};

const Ending LOSS_ENDINGS[] = {
    {1, true, Loss::Mole},   {1, false, Loss::Other}, {2, true, Loss::Arrow},
    {2, false, Loss::Other}, {3, true, Loss::Fall},
};

const char *lossName(Loss loss)
{
    switch (loss) {
    case Loss::Fall: return "fall";
    case Loss::Mole: return "mole";
    case Loss::Arrow: return "arrow";
    case Loss::Other: return "other";
    }
    return "?";
}

class Losses : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game keeps process-wide state a playthrough depends on.
        ASSERT_EQ(kv::GameManager::instance().getStepCount(), 0) << "a playthrough needs a process of its own";
        game.populate();
        playSteps(START.keys, START.endStep);
        hero = findObject<Hero>();
        checkpoint = findObject<Checkpoint>();
        lives = livesView();
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(checkpoint, nullptr);
        ASSERT_NE(lives, nullptr);
    }

    /// Right after the update that deleted the hero: the game-over screen and
    /// the explosions are there, and the program is finished when the
    /// screen's time is up, counted from the next step.
    void expectGameOver(kv::Vector where)
    {
        ASSERT_EQ(findObject<Hero>(), nullptr);
        ASSERT_NE(firstOfType("GameOver"), nullptr);
        EXPECT_EQ(countOfType("Bar"), 0);
        const std::vector<kv::Object *> explosions = objectsOfType("Explosion");
        ASSERT_GE(explosions.size(), 16u);
        // The last sixteen are the hero's, on a grid around where it was.
        EXPECT_EQ(explosions[explosions.size() - 16]->getPosition(), kv::Vector(where.x - 8, where.y - 5));
        EXPECT_EQ(explosions.back()->getPosition(), kv::Vector(where.x + 7, where.y + 4));
        EXPECT_FALSE(kv::GameManager::instance().isFinished());
        const int frames = game.frameUntil([] { return kv::GameManager::instance().isFinished(); }, 1000);
        EXPECT_EQ(frames, gameOverLifetime());
        EXPECT_EQ(firstOfType("GameOver"), nullptr);
    }

    GameHarness game;
    Hero *hero = nullptr;
    Checkpoint *checkpoint = nullptr;
    kv::ViewObject *lives = nullptr;
};

} // namespace

TEST_F(Losses, AMoleAnArrowAndAFallTakeTheThreeLivesAndEndTheGame)
{
    ASSERT_EQ(LOSSES.size(), std::size(LOSS_ENDINGS));
    EXPECT_EQ(lives->getValue(), 3);
    int livesLeft = 3;
    kv::Vector lastPlace;
    for (std::size_t i = 0; i < LOSSES.size(); ++i) {
        const Ending &ending = LOSS_ENDINGS[i];
        SCOPED_TRACE("stage " + std::to_string(i + 1));
        ASSERT_EQ(checkpoint->getLevel(), ending.level);
        kv::Vector before = hero->getPosition();
        const int ended = play(LOSSES[i].keys, LOSSES[i].endStep, [&] {
            if (hero->getLives() != livesLeft || checkpoint->getLevel() != ending.level)
                return true;
            before = hero->getPosition();
            return false;
        });
        ASSERT_EQ(ended, LOSSES[i].endStep);
        if (!ending.lifeLost) {
            ASSERT_EQ(checkpoint->getLevel(), ending.level + 1);
            EXPECT_EQ(hero->getLives(), livesLeft);
            continue;
        }
        --livesLeft;
        ASSERT_EQ(hero->getLives(), livesLeft);
        EXPECT_EQ(lives->getValue(), livesLeft);
        EXPECT_STREQ(lossName(lossAt(before.x, before.y)), lossName(ending.loss));
        lastPlace = hero->getPosition();
        if (livesLeft > 0) {
            EXPECT_EQ(hero->getPosition(), kv::Vector(70, 70));
        }
    }
    ASSERT_EQ(livesLeft, 0);
    // The last life does not bring the hero back: it stays where it fell,
    // marked, and goes in the next update.
    EXPECT_NE(lastPlace, kv::Vector(70, 70));
    EXPECT_EQ(firstOfType("GameOver"), nullptr);
    game.frame();
    expectGameOver(lastPlace);
    EXPECT_EQ(lives->getValue(), 0);
}

TEST_F(Losses, QDuringPlayGivesUpAndEndsTheGame)
{
    playSteps({{1, kv::KeyCode::D, Move::Down}, {20, kv::KeyCode::D, Move::Up}}, 40);
    const kv::Vector where = hero->getPosition();
    // The hero marks itself in the input stage and goes in that frame's update.
    playSteps({{1, kv::KeyCode::Q, Move::Down}}, 1);
    EXPECT_EQ(lives->getValue(), 3);
    expectGameOver(where);
}

TEST(Quit, QOnTheStartScreenEndsTheGameWithoutBuildingALevel)
{
    GameHarness game;
    game.populate();
    playSteps({{1, kv::KeyCode::Q, Move::Down}, {2, kv::KeyCode::Q, Move::Up}}, 1);
    EXPECT_TRUE(kv::GameManager::instance().isFinished());
    EXPECT_EQ(checkpointLevel(), 0);
    EXPECT_EQ(findObject<Hero>(), nullptr);
    const std::vector<kv::Object *> objects = allObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->getType(), "GameStart");
}
