// Bats, moles and skeletons.
#include "GameHarness.h"

#include "Arrow.h"
#include "Bar.h"
#include "Bat.h"
#include "Ground.h"
#include "Hero.h"
#include "Ledge.h"
#include "Mole.h"
#include "Skeleton.h"
#include "Wall.h"

#include "EventCollision.h"
#include "EventOut.h"
#include "Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kvtest;
using kv::KeyCode;

namespace {

} // namespace

// Tests bats, moles and skeletons in fresh GameHarness worlds. Bats fly along a row at one cell a
// step and turn at walls. Moles fall until they touch something, then walk right at 0.3 without
// gravity and turn at ledge edges and walls. An enemy's touch costs the hero one life and sends it
// to (70, 70). Once the hero is destroyed, by giving up with Q or losing all its lives, skeletons
// stop aiming and firing. Collision and out events are built by hand where a test drives one path
// directly.
TEST(BatFlight, FliesLeftAtOneCellAStepAndTurnsAtEachWall)
{
    GameHarness game;
    spawn<Wall>(kv::Vector(0, 40));
    spawn<Wall>(kv::Vector(108, 44));
    Bat *bat = spawn<Bat>(kv::Vector(20, 43));
    EXPECT_EQ(bat->getType(), "Bat");
    EXPECT_EQ(spriteLabel(bat), "bat");
    EXPECT_EQ(bat->getVelocity(), kv::Vector(-1, 0));
    game.frame();
    // One frame moves the bat from 20 to 19.
    EXPECT_EQ(bat->getPosition(), kv::Vector(19, 43));

    float leftmost = 20, rightmost = 0;
    int turns = 0;
    float previous = bat->getVelocity().x;
    for (int i = 0; i < 130; ++i) {
        game.frame();
        leftmost = std::min(leftmost, bat->getPosition().x);
        rightmost = std::max(rightmost, bat->getPosition().x);
        // Any change in x velocity since the last frame counts as one turn.
        turns += bat->getVelocity().x != previous;
        previous = bat->getVelocity().x;
        EXPECT_EQ(std::fabs(bat->getVelocity().x), 1.0f);
        EXPECT_EQ(bat->getPosition().y, 43);
    }
    // Refused one cell before its box would touch each wall, then turned.
    EXPECT_EQ(leftmost, 5);
    EXPECT_EQ(rightmost, 103);
    // Both turns are counted: at 5 heading right and at 103 heading left.
    EXPECT_EQ(turns, 2);
}

TEST(MoleWalk, FallsLandsWalksRightAndTurnsAtTheLedgesEdges)
{
    GameHarness game;
    spawn<Ledge>(kv::Vector(50, 50)); // x from 40 to 60, top at 49
    Mole *mole = spawn<Mole>(kv::Vector(55, 30));
    EXPECT_EQ(mole->getType(), "Mole");
    EXPECT_EQ(spriteLabel(mole), "mole-right");
    // Speed 0 at birth: it only falls.
    EXPECT_EQ(mole->getSpeed(), 0);
    game.frame(10);
    EXPECT_FALSE(mole->isWalking());
    // Still falling after ten frames, not walking.
    EXPECT_NEAR(mole->getVelocity().y, 0.3, 1e-5);
    EXPECT_EQ(mole->getVelocity().x, 0);

    ASSERT_GE(game.frameUntil([&] { return mole->isWalking(); }, 100), 0);
    EXPECT_EQ(mole->getVelocity(), kv::Vector(0.3f, 0));
    EXPECT_EQ(spriteLabel(mole), "mole-right");
    const float y = mole->getPosition().y;
    // Its lower edge, one below its centre, stays above the ledge top at 49.
    EXPECT_LT(y + 1, 49.0f);

    ASSERT_GE(game.frameUntil([&] { return mole->getVelocity().x < 0; }, 100), 0);
    EXPECT_EQ(spriteLabel(mole), "mole");
    // It turned in the step where its probe first missed the ledge (1.5 cells
    // past the edge), then walked one step back in that frame's update.
    const float turnedRight = mole->getPosition().x + 0.3f;
    // The edge at 60 plus 1.5 gives 61.5; the turn came within one 0.3 step past it, so
    // turnedRight lies in (61.5, 61.8].
    EXPECT_GT(turnedRight, 61.5f);
    EXPECT_LE(turnedRight, 61.8f + 1e-4f);
    ASSERT_GE(game.frameUntil([&] { return mole->getVelocity().x > 0; }, 200), 0);
    EXPECT_EQ(spriteLabel(mole), "mole-right");
    // Mirror case: the edge at 40 minus 1.5 gives 38.5, and the turn came within one step below
    // it.
    const float turnedLeft = mole->getPosition().x - 0.3f;
    EXPECT_LT(turnedLeft, 38.5f);
    EXPECT_GE(turnedLeft, 38.2f - 1e-4f);
    // A walking mole has no gravity: it paces at the height where it landed.
    EXPECT_EQ(mole->getPosition().y, y);
}

TEST(MoleWalk, TurnsLeftAtAWall)
{
    GameHarness game;
    spawn<Ground>(kv::Vector(70, 80));
    spawn<Wall>(kv::Vector(90, 40));
    Mole *mole = spawn<Mole>(kv::Vector(80, 70));
    ASSERT_GE(game.frameUntil([&] { return mole->isWalking(); }, 100), 0);
    ASSERT_GE(game.frameUntil([&] { return mole->getVelocity().x < 0; }, 100), 0);
    EXPECT_EQ(mole->getVelocity(), kv::Vector(-0.3f, 0));
    EXPECT_EQ(spriteLabel(mole), "mole");
    const float turnedAt = mole->getPosition().x;
    // The wall's left side is at 89: the mole's front, 1.5 ahead of its centre, had not reached it
    // but would have with one more 0.3 step.
    EXPECT_LT(turnedAt + 1.5f, 89.0f);
    EXPECT_GT(turnedAt + 1.5f + 0.3f, 89.0f);
    game.frame(10);
    // Ten frames at 0.3 to the left move it 3 cells.
    EXPECT_NEAR(mole->getPosition().x, turnedAt - 3, 1e-3);
}

TEST(MoleWalk, TouchingAGroundSetsItWalkingRightWhateverItsVelocityWas)
{
    GameHarness game;
    Ground *ground = spawn<Ground>(kv::Vector(70, 80));
    Mole *mole = spawn<Mole>(kv::Vector(50, 70));
    mole->setVelocity(kv::Vector(-0.5f, 1));
    // The mole is the mover in this hand-made collision, so the ground-touch path runs despite a
    // leftward, falling velocity.
    kv::EventCollision collision(mole, ground, kv::Vector(50, 71));
    EXPECT_EQ(mole->handleEvent(&collision), 1);
    EXPECT_TRUE(mole->isWalking());
    EXPECT_EQ(mole->getVelocity(), kv::Vector(0.3f, 0));
    EXPECT_EQ(spriteLabel(mole), "mole-right");
}

TEST(MoleStrike, ItsTouchDropsTheChargeAndItsOutEventCostsALifeAndEveryArrow)
{
    GameHarness game;
    spawn<Ground>(kv::Vector(70, 80));
    Hero *hero = game.addHero(kv::Vector(70, 75));
    Bar *bar = findObject<Bar>();
    game.frame(40);
    new Arrow(kv::Vector(20, 20), kv::Vector(20, 20));
    // The mole starts 12 cells left of the hero and walks right into it.
    spawn<Mole>(kv::Vector(58, 75));
    game.press(KeyCode::Space);
    game.frame();
    ASSERT_TRUE(hero->isCharging());
    ASSERT_EQ(spriteLabel(bar), "barPower");

    // The touch ends the charge, the bar turns plain and the hero returns to (70, 70).
    ASSERT_GE(game.frameUntil([&] { return hero->getLives() == 2; }, 100), 0);
    EXPECT_FALSE(hero->isCharging());
    EXPECT_EQ(spriteLabel(bar), "bar");
    EXPECT_EQ(hero->getPosition(), kv::Vector(70, 70));
    // The next frame removes the stray arrow and leaves one explosion.
    game.frame();
    EXPECT_EQ(countOfType("Arrow"), 0);
    EXPECT_EQ(countOfType("Explosion"), 1);
}

struct StrikeCase {
    const char *name;
    bool enemyIsMole;
    bool heroMoves;
};

std::ostream &operator<<(std::ostream &out, const StrikeCase &c) { return out << c.name; }

class Strike : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(Strike, AnEnemysTouchSendsEveryObjectAnOutEventWhileTheHeroHasLives)
{
    const StrikeCase strike = GetParam();
    GameHarness game;
    Hero *hero = game.addHero(kv::Vector(30, 50));
    kv::Object *enemy = strike.enemyIsMole ? static_cast<kv::Object *>(spawn<Mole>(kv::Vector(40, 50)))
                                           : spawn<Skeleton>(kv::Vector(40, 50), hero);
    // heroMoves makes the hero the mover, hit at (31, 50); otherwise the enemy is, hit at (39,
    // 50). Either way the enemy's handler must strike.
    kv::EventCollision touch = strike.heroMoves ? kv::EventCollision(hero, enemy, kv::Vector(31, 50))
                                                : kv::EventCollision(enemy, hero, kv::Vector(39, 50));
    EXPECT_EQ(enemy->handleEvent(&touch), 1);
    EXPECT_EQ(hero->getLives(), 2);
    EXPECT_EQ(hero->getPosition(), kv::Vector(70, 70));

    // Once the lives are used up the hero is not struck again.
    kv::EventOut out;
    // Two more out events, with the hero put back each time, take its lives from 2 to 0.
    for (int i = 0; i < 2; ++i) {
        hero->setPosition(kv::Vector(30, 50));
        hero->handleEvent(&out);
    }
    ASSERT_EQ(hero->getLives(), 0);
    // A touch after the last life changes nothing.
    enemy->handleEvent(&touch);
    EXPECT_EQ(hero->getLives(), 0);
    // One frame removes the hero.
    game.frame();
    EXPECT_EQ(findObject<Hero>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Enemies, Strike,
                         ::testing::Values(StrikeCase{"MoleMoving", true, false}, StrikeCase{"MoleStruck", true, true},
                                           StrikeCase{"SkeletonStruck", false, true}),
                         [](const ::testing::TestParamInfo<StrikeCase> &info) { return info.param.name; });

struct GoneCase {
    const char *name;
    bool byQ;
};

std::ostream &operator<<(std::ostream &out, const GoneCase &c) { return out << c.name; }

class SkeletonAfterTheHero : public ::testing::TestWithParam<GoneCase> {};

// The skeleton keeps the hero it was given, but the hero is destroyed when it
// gives up or runs out of lives: from then on the skeleton neither aims nor fires.
TEST_P(SkeletonAfterTheHero, NeitherAimsNorFiresOnceTheHeroIsDestroyed)
{
    GameHarness game;
    spawn<Ground>(kv::Vector(70, 80));
    Hero *hero = game.addHero(kv::Vector(70, 75));
    game.frame(20);
    Skeleton *skeleton = spawn<Skeleton>(kv::Vector(70, 50), hero);
    // Reports whether the hero still exists once it has been destroyed.
    const kv::ObjectRef heroRef(hero);
    game.frame(10);
    if (GetParam().byQ) {
        game.press(KeyCode::Q);
    } else {
        kv::EventOut out;
        // Three out events use up all three lives.
        for (int i = 0; i < 3; ++i) {
            hero->setPosition(kv::Vector(70, 60));
            hero->handleEvent(&out);
        }
    }
    game.frame();
    ASSERT_EQ(findObject<Hero>(), nullptr);
    ASSERT_FALSE(heroRef.isValid());
    for (int i = 0; i < 200; ++i) {
        game.frame();
        ASSERT_EQ(countOfType("Arrow"), 0) << i;
    }
    // The countdown started at 50 and lost one for each of the 211 frames since (10 + 1 + 200),
    // reaching -161 without firing.
    EXPECT_EQ(skeleton->getFireCountdown(), 50 - 211);
}

INSTANTIATE_TEST_SUITE_P(Ways, SkeletonAfterTheHero,
                         ::testing::Values(GoneCase{"GivingUpWithQ", true}, GoneCase{"LosingThreeLives", false}),
                         [](const ::testing::TestParamInfo<GoneCase> &info) { return info.param.name; });

TEST(SkeletonInRange, FiresEveryFiftyStepsWhileTheHeroStaysWithinRange)
{
    GameHarness game;
    spawn<Ground>(kv::Vector(70, 80));
    Hero *hero = game.addHero(kv::Vector(70, 75));
    game.frame(20);
    spawn<Skeleton>(kv::Vector(40, 40), hero);
    int shots = 0;
    int previous = 0;
    for (int i = 1; i <= 150; ++i) {
        game.frame();
        const int now = countOfType("Arrow");
        if (now > previous) {
            ++shots;
            // Each rise in the arrow count must fall on a multiple of 50, so over 150 frames
            // arrows come only at 50, 100 and 150.
            EXPECT_EQ(i % 50, 0) << i;
        }
        previous = now;
    }
    EXPECT_EQ(shots, 3);
}
