// Arrows and the skeletons that fire them.
#include "GameHarness.h"

#include "Arrow.h"
#include "Bat.h"
#include "Explosion.h"
#include "Ground.h"
#include "Hero.h"
#include "Ledge.h"
#include "Skeleton.h"
#include "Wall.h"

#include "Sprite.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

/// A hero at rest on the ground strip.
class HeroOnGround : public ::testing::Test {
protected:
    // Tests arrows and skeletons in a fresh GameHarness world, where frame(n) runs n frames and
    // spawn, countOfType and findObject make and query objects. SetUp puts a ground strip at (70,
    // 80) and a hero at (70, 75), then runs 40 frames so the hero has landed at x 70.
    // SkeletonRange reuses that setup with a distance parameter. The cases pin down where an arrow
    // starts and its speed, its 300-step lifetime, and its explosion on leaving the world or
    // touching terrain. They also cover passing through enemies and other arrows, and how a strike
    // on the hero removes every arrow.
    void SetUp() override
    {
        spawn<Ground>(kv::Vector(70, 80));
        hero = game.addHero(kv::Vector(70, 75));
        game.frame(40);
        ASSERT_TRUE(hero->isOnGround());
        ASSERT_EQ(hero->getPosition().x, 70);
    }

    GameHarness game;
    Hero *hero = nullptr;
};

// distance is measured along x from the skeleton to the hero; fires says whether the 50th step
// must shoot.
struct RangeCase {
    const char *name;
    float distance;
    bool fires;
};

// Prints only the name, so gtest's value output stays readable.
std::ostream &operator<<(std::ostream &out, const RangeCase &c) { return out << c.name; }

class SkeletonRange : public HeroOnGround, public ::testing::WithParamInterface<RangeCase> {};

} // namespace

TEST_P(SkeletonRange, FiresOnItsFiftiethStepOnlyWithinFiftyCells)
{
    const RangeCase range = GetParam();
    const float y = hero->getPosition().y;
    // Places the skeleton distance cells left of the hero on the hero's row.
    Skeleton *skeleton = spawn<Skeleton>(kv::Vector(70 - range.distance, y), hero);
    // No arrow after 49 frames; the 50th frame is the first that may fire.
    game.frame(49);
    EXPECT_EQ(countOfType("Arrow"), 0);
    game.frame();
    EXPECT_EQ(countOfType("Arrow"), range.fires ? 1 : 0);
    if (range.fires) {
        Arrow *arrow = findObject<Arrow>();
        // Fired in the step, it already flew once in the same frame's update.
        EXPECT_EQ(arrow->getPosition(), kv::Vector(70 - range.distance + 3 + 0.75f, y));
        EXPECT_EQ(arrow->getVelocity(), kv::Vector(0.75f, 0));
        // Firing reset the countdown to 50.
        EXPECT_EQ(skeleton->getFireCountdown(), 50);
        return;
    }
    // Out of range the countdown runs on below zero; the first step in range fires.
    game.frame(30);
    EXPECT_EQ(countOfType("Arrow"), 0);
    // The countdown was 0 at the 50th step, and 30 more steps take it to -30 without firing.
    EXPECT_EQ(skeleton->getFireCountdown(), -30);
    // At x 40 the skeleton is 30 cells from the hero, in range, and with the countdown below zero
    // the very next frame fires.
    skeleton->setPosition(kv::Vector(40, y));
    game.frame();
    EXPECT_EQ(countOfType("Arrow"), 1);
}

// 50.0 fires and 50.01 does not, so a distance of exactly 50 counts as in range.
INSTANTIATE_TEST_SUITE_P(Distances, SkeletonRange,
                         ::testing::Values(RangeCase{"Exactly50", 50.0f, true}, RangeCase{"At50_01", 50.01f, false}),
                         [](const ::testing::TestParamInfo<RangeCase> &info) { return info.param.name; });

TEST(ArrowFlight, StartsThreeCellsRightOfTheShooterAndFliesAtPointSevenFive)
{
    GameHarness game;
    // Shooter (20, 30) aimed at (50, 70): direction (30, 40) has length 50, and the unit vector
    // (0.6, 0.8) times 0.75 gives velocity (0.45, 0.6).
    Arrow *arrow = new Arrow(kv::Vector(20, 30), kv::Vector(50, 70));
    EXPECT_EQ(arrow->getType(), "Arrow");
    EXPECT_EQ(arrow->getAnimation().getSprite()->getLabel(), "arrow");
    EXPECT_EQ(arrow->getSolidness(), kv::Solidness::Passable);
    EXPECT_EQ(arrow->getPosition(), kv::Vector(23, 30));
    EXPECT_EQ(arrow->getLifetime(), 300);
    EXPECT_FLOAT_EQ(arrow->getSpeed(), 0.75f);
    EXPECT_FLOAT_EQ(arrow->getVelocity().x, 0.45f);
    EXPECT_FLOAT_EQ(arrow->getVelocity().y, 0.6f);
    game.frame(4);
    // After four frames: 23 + 4 × 0.45 = 24.8 and 30 + 4 × 0.6 = 32.4.
    EXPECT_NEAR(arrow->getPosition().x, 24.8, 1e-4);
    EXPECT_NEAR(arrow->getPosition().y, 32.4, 1e-4);
}

TEST(ArrowFlight, AnArrowAimedAtItsOwnShooterStaysAndGoesAfterThreeHundredSteps)
{
    GameHarness game;
    // Aiming at its own start gives a zero direction and speed 0, so the arrow sits at (43, 40)
    // until its lifetime runs out.
    Arrow *arrow = new Arrow(kv::Vector(40, 40), kv::Vector(40, 40));
    EXPECT_EQ(arrow->getSpeed(), 0);
    game.frame(299);
    ASSERT_EQ(countOfType("Arrow"), 1);
    EXPECT_EQ(arrow->getPosition(), kv::Vector(43, 40));
    // The 300th frame removes the arrow and leaves one explosion where it stood.
    game.frame();
    EXPECT_EQ(countOfType("Arrow"), 0);
    ASSERT_EQ(countOfType("Explosion"), 1);
    EXPECT_EQ(firstOfType("Explosion")->getPosition(), kv::Vector(43, 40));
}

TEST(ArrowFlight, LeavingTheWorldEndsItWithAnExplosion)
{
    GameHarness game;
    // Starts at x 153 flying right and must leave the world within 30 frames.
    new Arrow(kv::Vector(150, 50), kv::Vector(200, 50));
    ASSERT_GE(game.frameUntil([] { return countOfType("Arrow") == 0; }, 30), 0);
    ASSERT_EQ(countOfType("Explosion"), 1);
    EXPECT_GT(firstOfType("Explosion")->getPosition().x, 161.5f);
}

struct TerrainCase {
    const char *name;
    int kind; // 0 ground strip, 1 ledge, 2 wall
    float leftEdge;
};

std::ostream &operator<<(std::ostream &out, const TerrainCase &c) { return out << c.name; }

class ArrowIntoTerrain : public ::testing::TestWithParam<TerrainCase> {};

TEST_P(ArrowIntoTerrain, StopsAtTheFirstTouchAndLeavesAnExplosionThere)
{
    const TerrainCase terrain = GetParam();
    GameHarness game;
    // Ground strips go at x 120 and the others at x 60; leftEdge is where that terrain's box
    // begins: 50, 50 or 59.
    const kv::Vector at(terrain.kind == 0 ? 120 : 60, 40);
    if (terrain.kind == 0)
        spawn<Ground>(at);
    else if (terrain.kind == 1)
        spawn<Ledge>(at);
    else
        spawn<Wall>(at);
    // Starts at x 33 and flies right along row 40, straight at the terrain.
    new Arrow(kv::Vector(30, 40), kv::Vector(100, 40));
    ASSERT_GE(game.frameUntil([] { return countOfType("Arrow") == 0; }, 80), 0);
    ASSERT_EQ(countOfType("Explosion"), 1);
    // The arrow's right end (1.5 cells ahead of its centre) reached the terrain's left edge.
    const float x = firstOfType("Explosion")->getPosition().x;
    EXPECT_GE(x + 1.5f, terrain.leftEdge);
    // The right end has reached the edge, but one 0.75 step earlier it had not, so the arrow
    // stopped at its first touch. For the wall, x + 1.5 lies in [59, 59.75).
    EXPECT_LT(x + 1.5f - 0.75f, terrain.leftEdge);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ArrowIntoTerrain,
                         ::testing::Values(TerrainCase{"GroundStrip", 0, 50}, TerrainCase{"Ledge", 1, 50},
                                           TerrainCase{"Wall", 2, 59}),
                         [](const ::testing::TestParamInfo<TerrainCase> &info) { return info.param.name; });

TEST(ArrowFlight, PassesThroughBatsSkeletonsAndOtherArrowsUnchanged)
{
    GameHarness game;
    // A skeleton with no hero to aim at and a motionless bat both sit on the arrow's row.
    spawn<Skeleton>(kv::Vector(45, 40), nullptr);
    Bat *bat = spawn<Bat>(kv::Vector(70, 40));
    bat->setVelocity(kv::Vector(0, 0));
    // A zero-speed arrow that stays at x 55, in the path.
    new Arrow(kv::Vector(52, 40), kv::Vector(52, 40));
    Arrow *arrow = new Arrow(kv::Vector(30, 40), kv::Vector(100, 40));
    game.frame(70);
    EXPECT_EQ(countOfType("Arrow"), 2);
    // Unslowed: 33 + 70 × 0.75 = 85.5.
    EXPECT_NEAR(arrow->getPosition().x, 33 + 70 * 0.75, 1e-3);
    EXPECT_EQ(arrow->getVelocity(), kv::Vector(0.75f, 0));
}

TEST_F(HeroOnGround, OneArrowStrikingTheHeroCostsALifeAndTakesEveryArrowWithIt)
{
    const float y = hero->getPosition().y;
    // Two arrows are away from the hero and the third flies at it along its row, so only the third
    // can strike.
    new Arrow(kv::Vector(20, 20), kv::Vector(20, 20));
    new Arrow(kv::Vector(30, 20), kv::Vector(90, 20));
    new Arrow(kv::Vector(60, y), kv::Vector(100, y));
    ASSERT_GE(game.frameUntil([&] { return hero->getLives() == 2; }, 20), 0);
    // The strike sends the hero back to (70, 70).
    EXPECT_EQ(hero->getPosition(), kv::Vector(70, 70));
    // All three arrows' positions from the strike frame must equal the explosions the next frame
    // leaves, in the same order.
    std::vector<kv::Vector> last;
    for (kv::Object *arrow : objectsOfType("Arrow"))
        last.push_back(arrow->getPosition());
    ASSERT_EQ(last.size(), 3u);
    game.frame();
    EXPECT_EQ(countOfType("Arrow"), 0);
    std::vector<kv::Vector> blasts;
    for (Explosion *explosion : findObjects<Explosion>())
        blasts.push_back(explosion->getPosition());
    EXPECT_EQ(blasts, last);
}

// The hero moves first and is sent back to its start by the strike; the arrow's
// own move that follows must not find it again where it was going.
TEST(ArrowStrike, AnArrowFiredInsideAMovingHeroCostsOneLife)
{
    GameHarness game;
    Hero *hero = game.addHero(kv::Vector(70, 40));
    game.frame(3);
    // The hero is moving in y when the arrow appears.
    ASSERT_GT(hero->getVelocity().y, 0.0f);
    const kv::Vector p = hero->getPosition();
    // Fired three cells left of the hero, the arrow starts right at the hero's position.
    new Arrow(kv::Vector(p.x - 3, p.y), kv::Vector(p.x + 30, p.y));
    game.frame();
    EXPECT_EQ(hero->getLives(), 2);
    EXPECT_EQ(hero->getPosition(), kv::Vector(70, 70));
    // The next frame the arrow is gone and no second life is lost.
    game.frame();
    EXPECT_EQ(countOfType("Arrow"), 0);
    EXPECT_EQ(hero->getLives(), 2);
}

TEST_F(HeroOnGround, AnIntangibleHeroIsNeverHit)
{
    // With the hero intangible, lives stay at 3 and the arrow still exists after 30 frames.
    hero->setSolidness(kv::Solidness::Intangible);
    const float y = hero->getPosition().y;
    new Arrow(kv::Vector(60, y), kv::Vector(100, y));
    game.frame(30);
    EXPECT_EQ(hero->getLives(), 3);
    EXPECT_EQ(countOfType("Arrow"), 1);
}
