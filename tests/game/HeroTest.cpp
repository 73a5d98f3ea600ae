// The hero: keys, jumps, gravity, probes, lives and the game over it starts.
#include "GameHarness.h"

#include "Bar.h"
#include "Bat.h"
#include "Explosion.h"
#include "GameOver.h"
#include "Ground.h"
#include "Hero.h"
#include "Ledge.h"
#include "WorldHelpers.h"

#include "EventCollision.h"
#include "EventMouse.h"
#include "EventOut.h"
#include "GameManager.h"
#include "InputManager.h"
#include "ResourceManager.h"
#include "Sprite.h"
#include "ViewObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace kvtest;
using kv::KeyCode;

namespace {

// Top edge of the ground strip spawned at y 80; resting checks add HALF_HERO to the hero's centre
// y to get its bottom, which must land between 78 and 79.
constexpr float GROUND_TOP = 79.0f;
constexpr float HALF_HERO = 1.5f;

// Returns the value of the first ViewObject whose label matches exactly, so a duplicate label
// later in the world is never read.
int viewValue(const std::string &label)
{
    for (kv::ViewObject *view : findObjects<kv::ViewObject>()) {
        if (view->getLabel() == label)
            return view->getValue();
    }
    // A sentinel for "no such view": it fails any equality check against a real count or score
    // instead of crashing.
    return -9999;
}

/// Runs frames until the hero has landed and stopped creeping onto the surface.
void settle(GameHarness &game, const Hero *hero)
{
    // frameUntil gives a negative count when the condition never holds within 200 frames. As a
    // fatal assertion inside a helper, it only returns from settle, so the calling test keeps
    // running.
    ASSERT_GE(game.frameUntil([&] { return hero->isOnGround() && hero->getVelocity().y == 0; }, 200), 0);
    // Twenty more frames let the hero finish creeping onto the surface before callers read its
    // position.
    game.frame(20);
    ASSERT_TRUE(hero->isOnGround());
}

/// A hero standing still on the ground strip, with its bar.
class StandingHero : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ground centred at (70, 80) and the hero five cells above it; addHero also brings a Bar,
        // looked up by type next.
        spawn<Ground>(kv::Vector(70, 80));
        hero = game.addHero(kv::Vector(70, 75));
        bar = findObject<Bar>();
        // Forty frames are enough to fall and stop, and the asserts keep every test from starting
        // mid-fall.
        game.frame(40);
        ASSERT_TRUE(hero->isOnGround());
        ASSERT_EQ(hero->getVelocity(), kv::Vector(0, 0));
    }

    GameHarness game;
    Hero *hero = nullptr;
    Bar *bar = nullptr;
};

/// The first level, with the hero come to rest on the ground.
class LevelOneHero : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Builds level one; the hero is then found by type rather than made here.
        game.startPlaying();
        hero = findObject<Hero>();
        game.frame(40);
        ASSERT_TRUE(hero->isOnGround());
    }

    GameHarness game;
    Hero *hero = nullptr;
};

} // namespace

TEST_F(LevelOneHero, RestsOnTheGroundWithoutTouchingIt)
{
    // The bottom must fall strictly between 78 and 79, so the hero rests less than one cell above
    // the ground.
    const float bottom = hero->getPosition().y + HALF_HERO;
    EXPECT_LT(bottom, GROUND_TOP);
    EXPECT_GT(bottom, GROUND_TOP - 1);
    EXPECT_EQ(hero->getPosition().x, 70);
    EXPECT_EQ(spriteLabel(hero), "hero");
    // No collisions at its own position: resting does not mean overlapping the ground.
    EXPECT_TRUE(kv::WorldManager::instance().getCollisions(hero, hero->getPosition()).isEmpty());
}

struct WalkCase {
    const char *name;
    KeyCode key;
    // The x change after two frames from x 70, negative for a leftward walk.
    float firstStep;
    // The x where the wall probe stops the walk.
    float stopsAt;
};

// Lets gtest print a case by its name.
std::ostream &operator<<(std::ostream &out, const WalkCase &c) { return out << c.name; }

class WalkToWall : public LevelOneHero, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkToWall, WalksPointNineAStepUntilTheWallProbeFindsTheWall)
{
    const WalkCase walk = GetParam();
    game.press(walk.key);
    // Two frames after the press the hero has moved exactly one 0.9 step.
    game.frame(2);
    EXPECT_NEAR(hero->getPosition().x, 70 + walk.firstStep, 1e-4);
    // 150 frames covers the longer walk: 74 steps from 70 down to 3.4.
    game.frame(150);
    EXPECT_NEAR(hero->getPosition().x, walk.stopsAt, 1e-3);
    // 76.54 is the resting height on the ground strip: the bottom at 78.04 lies between 78 and 79.
    EXPECT_NEAR(hero->getPosition().y, 76.54, 0.01);
    // Stopped by its probe, one cell before its box would touch the wall.
    EXPECT_TRUE(kv::WorldManager::instance().getCollisions(hero, hero->getPosition()).isEmpty());
    // The wall stop also zeroes the horizontal velocity.
    EXPECT_EQ(hero->getVelocity().x, 0);
}

// Both stops are whole steps from 70: 70 − 74 × 0.9 = 3.4 and 70 + 39 × 0.9 = 105.1.
INSTANTIATE_TEST_SUITE_P(Walls, WalkToWall,
                         ::testing::Values(WalkCase{"LeftWallAtX0", KeyCode::A, -0.9f, 3.4f},
                                           WalkCase{"RightWallAtX108", KeyCode::D, 0.9f, 105.1f}),
                         [](const ::testing::TestParamInfo<WalkCase> &info) { return info.param.name; });

TEST_F(LevelOneHero, ReleasingOneKeyKeepsTheOtherKeysVelocityOnlyWhenNeitherIsHeld)
{
    // All three key changes come before any frame runs, so the first frame sees D held and A
    // pressed then released.
    game.press(KeyCode::D);
    game.press(KeyCode::A);
    game.release(KeyCode::A);
    const float x = hero->getPosition().x;
    game.frame(2);
    // Only D is down, yet the hero walks left: the release kept A's velocity.
    EXPECT_NEAR(hero->getPosition().x, x - 0.9f, 1e-4);
    // Releasing the last held key stops the walk; x is read after two frames, once the stop has
    // taken effect.
    game.release(KeyCode::D);
    game.frame(2);
    const float stopped = hero->getPosition().x;
    // Three further frames leave x exactly unchanged, so nothing is left of either key's velocity.
    game.frame(3);
    EXPECT_EQ(hero->getPosition().x, stopped);
}

TEST_F(StandingHero, AnObjectOneCellToEachSideBlocksBothDirections)
{
    const kv::Vector p = hero->getPosition();
    // Plain objects 2.5 cells to each side of the hero's centre.
    spawn<kv::Object>(kv::Vector(p.x - 2.5f, p.y));
    spawn<kv::Object>(kv::Vector(p.x + 2.5f, p.y));
    for (KeyCode key : {KeyCode::A, KeyCode::D}) {
        game.press(key);
        game.frame(5);
        EXPECT_EQ(hero->getPosition(), p);
        // The extra frame after each release lets it take effect before the other key is pressed.
        game.release(key);
        game.frame();
    }
}

TEST_F(StandingHero, GravityAddsPointZeroSixAStepUpToTwo)
{
    // Placed at y 5, far above the ground, so the hero falls freely for all 40 frames.
    hero->setPosition(kv::Vector(70, 5));
    game.frame();
    EXPECT_NEAR(hero->getVelocity().y, 0.06, 1e-5);
    game.frame(9);
    // Ten steps of 0.06 give 0.6, so no step is capped yet.
    EXPECT_NEAR(hero->getVelocity().y, 0.6, 1e-4);
    EXPECT_FALSE(hero->isOnGround());
    EXPECT_EQ(spriteLabel(hero), "hero-extend");
    game.frame(30);
    // 2 / 0.06 ≈ 33.3, so the cap is reached on step 34, well inside the 40 frames.
    EXPECT_EQ(hero->getVelocity().y, 2.0f);
}

struct LandingCase {
    const char *name;
    bool ledge;
    kv::Vector start;
    // Top edge of the surface the hero should rest on; its bottom must end less than one cell
    // above it.
    float surfaceTop;
};

std::ostream &operator<<(std::ostream &out, const LandingCase &c) { return out << c.name; }

class Landing : public ::testing::TestWithParam<LandingCase> {};

TEST_P(Landing, FallsAndComesToRestJustAboveTheSurface)
{
    const LandingCase landing = GetParam();
    // Each case builds its own harness, so the ledge case starts from an empty world too.
    GameHarness game;
    spawn<Ground>(kv::Vector(70, 80));
    if (landing.ledge)
        spawn<Ledge>(kv::Vector(70, 65));
    Hero *hero = game.addHero(landing.start);
    game.frame(80);
    EXPECT_TRUE(hero->isOnGround());
    EXPECT_EQ(hero->getVelocity(), kv::Vector(0, 0));
    const float bottom = hero->getPosition().y + HALF_HERO;
    EXPECT_LT(bottom, landing.surfaceTop);
    EXPECT_GT(bottom, landing.surfaceTop - 1);
    EXPECT_EQ(spriteLabel(hero), "hero");
}

INSTANTIATE_TEST_SUITE_P(Surfaces, Landing,
                         ::testing::Values(LandingCase{"ground", false, {70, 50}, 79},
                                           LandingCase{"ledge", true, {70, 50}, 64}),
                         [](const ::testing::TestParamInfo<LandingCase> &info) { return info.param.name; });

struct ChargeCase {
    const char *name;
    // How many steps the charge grows before the release is handled. The expected values fit a
    // hero jump of −(0.6 + charge / 100) and a bar jump of −(1.2 + charge / 100). For example, 150
    // steps puts the hero's charge at (150 mod 56) × 2 = 76, giving −1.36, while the bar's charge
    // is clamped at 100, giving −2.2.
    int growthSteps;
    // The hero's y velocity one frame after the release is handled.
    float heroJump;
    float barJump;
};

std::ostream &operator<<(std::ostream &out, const ChargeCase &c) { return out << c.name; }

class Charge : public StandingHero, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(Charge, ReleaseAfterGrowthStepsJumpsWithTheChargesVelocity)
{
    const ChargeCase charge = GetParam();
    game.press(KeyCode::Space);
    game.frame();
    // The press is read in the first frame, which starts the charge and counts as its first growth
    // step.
    ASSERT_TRUE(hero->isCharging());
    // The release is handled in the frame of the last growth step, after the step.
    game.frame(charge.growthSteps - 1);
    game.release(KeyCode::Space);
    game.frame();
    EXPECT_FALSE(hero->isCharging());
    EXPECT_NEAR(bar->getJumpVelocity(), charge.barJump, 1e-5);
    // The jump velocity shows on the hero only a frame after the bar reports it.
    game.frame();
    EXPECT_NEAR(hero->getVelocity().y, charge.heroJump, 1e-5);
}

// The hero's charge climbs 2 a step to 110 and wraps; the bar's climbs 1 and stops at 100.
INSTANTIATE_TEST_SUITE_P(Holds, Charge,
                         ::testing::Values(ChargeCase{"Steps1", 1, -0.62f, -1.21f},
                                           ChargeCase{"Steps55", 55, -1.7f, -1.75f},
                                           ChargeCase{"Steps56Wraps", 56, -0.6f, -1.76f},
                                           ChargeCase{"Steps150BarClamps", 150, -1.36f, -2.2f}),
                         [](const ::testing::TestParamInfo<ChargeCase> &info) { return info.param.name; });

TEST_F(StandingHero, CrouchShowsCrouchForFifteenStepsThenSquatUntilTheRelease)
{
    // The first frame after the press starts the charge; the 40 captured frames follow it.
    game.press(KeyCode::Space);
    game.frame();
    std::vector<std::string> sprites;
    const Captured out = capture([&] {
        for (int i = 0; i < 40; ++i) {
            game.frame();
            sprites.push_back(spriteLabel(hero));
        }
    });
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(sprites[i], i < 15 ? "hero-crouch" : "hero-squat") << i;
    std::string expected;
    for (int i = 0; i < 15; ++i)
        expected += "Number1";
    // "Number1" is printed once per crouch frame and never during the squat.
    EXPECT_EQ(out.out, expected);
    game.release(KeyCode::Space);
    game.frame();
    EXPECT_FALSE(hero->isCharging());
}

TEST_F(StandingHero, SpaceInTheAirOrWithinFortyStepsOfTheLastChargeDoesNothing)
{
    game.press(KeyCode::Space);
    game.frame();
    // A charge of one step, released at once, gives a jump; three frames later the hero is
    // airborne.
    game.release(KeyCode::Space);
    game.frame(3);
    ASSERT_FALSE(hero->isOnGround());
    // A press while airborne never starts a charge.
    game.press(KeyCode::Space);
    game.frame();
    EXPECT_FALSE(hero->isCharging());
    game.release(KeyCode::Space);
    // Back on the ground, still within 40 steps of the charge start.
    ASSERT_GE(game.frameUntil([&] { return hero->isOnGround() && hero->getVelocity().y == 0; }, 30), 0);
    game.frame(4);
    ASSERT_TRUE(hero->isOnGround());
    // The hero has landed but is not ready again: readiness returns 40 steps after the previous
    // charge began.
    EXPECT_FALSE(hero->isJumpReady());
    game.press(KeyCode::Space);
    game.frame();
    EXPECT_FALSE(hero->isCharging());
    game.release(KeyCode::Space);
    // Waits up to 40 frames for readiness; a press after that starts a charge.
    ASSERT_GE(game.frameUntil([&] { return hero->isJumpReady(); }, 40), 0);
    game.press(KeyCode::Space);
    game.frame();
    EXPECT_TRUE(hero->isCharging());
}

TEST_F(StandingHero, ReleasingSpaceInTheAirKeepsTheChargeUnderWay)
{
    game.press(KeyCode::Space);
    game.frame();
    // Lifting the hero mid-charge puts it in the air without a jump.
    hero->setPosition(kv::Vector(70, 60));
    game.frame(2);
    ASSERT_FALSE(hero->isOnGround());
    game.release(KeyCode::Space);
    game.frame();
    // A release while airborne does not end the charge, and the bar keeps its charging sprite.
    EXPECT_TRUE(hero->isCharging());
    EXPECT_EQ(spriteLabel(bar), "barPower");
}

TEST(HeroCeiling, ASlowRiseUnderALedgeBouncesDownWithTheSameSpeed)
{
    GameHarness game;
    spawn<Ground>(kv::Vector(70, 80));
    // A ledge centred at y 71, whose bottom is at 72, just over the resting hero's head.
    spawn<Ledge>(kv::Vector(70, 71));
    Hero *hero = game.addHero(kv::Vector(70, 75));
    game.frame(40);
    game.press(KeyCode::Space);
    // A one-frame charge gives the smallest jump, so the rise is slow.
    game.frame();
    game.release(KeyCode::Space);
    float before = 0;
    bool bounced = false;
    for (int i = 0; i < 30 && !bounced; ++i) {
        // Velocity is read before and after each frame so the turn from rising to falling can be
        // caught.
        before = hero->getVelocity().y;
        game.frame();
        const float after = hero->getVelocity().y;
        // The hero's top must stay below the ledge bottom at 72 in every frame.
        EXPECT_GT(hero->getPosition().y - HALF_HERO, 72) << "inside the ledge";
        if (before < 0 && after > 0) {
            bounced = true;
            // The bounce mirrors the upward speed exactly rather than only adding one gravity
            // step.
            EXPECT_EQ(after, -before);
        }
    }
    EXPECT_TRUE(bounced);
}

TEST(HeroCeiling, AFastRiseIntoALedgeIsRefusedAndReportedAsTouching)
{
    GameHarness game;
    spawn<Ground>(kv::Vector(70, 80));
    spawn<Ledge>(kv::Vector(70, 65));
    Hero *hero = game.addHero(kv::Vector(70, 75));
    game.frame(40);
    game.press(KeyCode::Space);
    // Fifty-five frames of charge give the strong jump (hero charge near 110).
    game.frame(55);
    game.release(KeyCode::Space);
    const Captured out = capture([&] { game.frame(10); });
    EXPECT_NE(out.out.find("touching"), std::string::npos);
    // The ledge at y 65 spans 64 to 66, so the hero's top must stay below 66.
    EXPECT_GT(hero->getPosition().y - HALF_HERO, 66);
}

TEST_F(StandingHero, TouchingGroundWithSomethingBesideReportsASideCollision)
{
    Ground *ground = findObject<Ground>();
    const kv::Vector p = hero->getPosition();
    // A collision event built by hand, so only handleEvent's output is captured.
    kv::EventCollision collision(hero, ground, p);
    EXPECT_EQ(capture([&] { hero->handleEvent(&collision); }).out, "touching");
    // A plain object 2.5 cells to the right makes the same event also report a side collision.
    spawn<kv::Object>(kv::Vector(p.x + 2.5f, p.y));
    EXPECT_EQ(capture([&] { hero->handleEvent(&collision); }).out, "touchingSide collision");
}

struct OutCase {
    const char *name;
    // The y the hero is moved to before the out event.
    float y;
    // The value handleEvent returns for the event.
    int result;
    // Expected lives, both on the hero and on the "LIVES:" view.
    int lives;
};

std::ostream &operator<<(std::ostream &out, const OutCase &c) { return out << c.name; }

class OutRule : public StandingHero, public ::testing::WithParamInterface<OutCase> {};

TEST_P(OutRule, AnOutEventCostsALifeOnlyBelowTheLineYTen)
{
    const OutCase out = GetParam();
    // A LIVES: view made here, so the hero's update of the shown count can be checked.
    auto *lives = spawn<kv::ViewObject>(kv::Vector(10, 1));
    lives->setLabel("LIVES:");
    lives->setValue(3);
    hero->setPosition(kv::Vector(40, out.y));
    kv::EventOut event;
    EXPECT_EQ(hero->handleEvent(&event), out.result);
    EXPECT_EQ(hero->getLives(), out.lives);
    EXPECT_EQ(lives->getValue(), out.lives);
    // A lost life respawns the hero at (70, 70); otherwise its position is untouched.
    EXPECT_EQ(hero->getPosition(), out.lives == 3 ? kv::Vector(40, out.y) : kv::Vector(70, 70));
}

INSTANTIATE_TEST_SUITE_P(Line, OutRule,
                         ::testing::Values(OutCase{"AtTen", 10.0f, 0, 3}, OutCase{"JustBelow", 10.01f, 1, 2},
                                           OutCase{"AboveTheWorld", -3.0f, 0, 3}, OutCase{"Low", 95.0f, 1, 2}),
                         [](const ::testing::TestParamInfo<OutCase> &info) { return info.param.name; });

TEST_F(StandingHero, FallingOutOfTheWorldCostsALifeAndRespawns)
{
    Ground *ground = findObject<Ground>();
    // Moving the ground far below lets the hero fall out of the world on its own, instead of being
    // sent an out event.
    ground->setPosition(kv::Vector(70, 300));
    ASSERT_GE(game.frameUntil([&] { return hero->getLives() == 2; }, 100), 0);
    EXPECT_EQ(hero->getPosition(), kv::Vector(70, 70));
    EXPECT_EQ(hero->getVelocity(), kv::Vector(0, 0));
}

TEST_F(LevelOneHero, TheThirdLifeLostEndsInTheGameOverScreenAndTheFinishedFlag)
{
    // y 40 lies below the line at 10, so the broadcast costs a life. The respawn point (70, 70) is
    // below it too, so the second broadcast also costs one.
    hero->setPosition(kv::Vector(30, 40));
    kv::EventOut out;
    for (int i = 0; i < 2; ++i)
        kv::WorldManager::instance().broadcast(out);
    EXPECT_EQ(hero->getLives(), 1);
    EXPECT_EQ(viewValue("LIVES:"), 1);
    // Moved again so the test can show that the last life does not respawn the hero.
    hero->setPosition(kv::Vector(30, 40));
    kv::WorldManager::instance().broadcast(out);
    EXPECT_EQ(hero->getLives(), 0);
    EXPECT_EQ(viewValue("LIVES:"), 0);
    // The last life is not respawned: the hero is on its way out.
    EXPECT_EQ(hero->getPosition(), kv::Vector(30, 40));

    // The hero is removed, and the game over made, in the next frame.
    game.frame();
    EXPECT_EQ(findObject<Hero>(), nullptr);
    GameOver *over = findObject<GameOver>();
    ASSERT_NE(over, nullptr);
    // The game over lives ten steps per frame of its sprite.
    const int lifetime = kv::ResourceManager::instance().getSprite("gameover")->getFrameCount() * 10;
    EXPECT_EQ(over->getLifetime(), lifetime);
    // One frame short of the lifetime, the game is still running and the screen still up.
    game.frame(lifetime - 1);
    EXPECT_FALSE(kv::GameManager::instance().isFinished());
    EXPECT_NE(findObject<GameOver>(), nullptr);
    game.frame();
    EXPECT_TRUE(kv::GameManager::instance().isFinished());
    EXPECT_EQ(findObject<GameOver>(), nullptr);
}

TEST_F(LevelOneHero, AnOutAfterTheLastLifeBeforeTheDeletionStillCostsAndRespawns)
{
    kv::EventOut out;
    // handleEvent is called directly, so nothing is removed until a frame runs.
    for (int i = 0; i < 3; ++i) {
        hero->setPosition(kv::Vector(30, 40));
        hero->handleEvent(&out);
    }
    ASSERT_EQ(hero->getLives(), 0);
    // With no lives left and before the removal frame, another out still returns 1, counts down to
    // −1 and respawns the hero.
    EXPECT_EQ(hero->handleEvent(&out), 1);
    EXPECT_EQ(hero->getLives(), -1);
    EXPECT_EQ(viewValue("LIVES:"), -1);
    EXPECT_EQ(hero->getPosition(), kv::Vector(70, 70));
    game.frame();
    EXPECT_EQ(findObject<Hero>(), nullptr);
    EXPECT_NE(findObject<GameOver>(), nullptr);
}

TEST_F(LevelOneHero, QGivesUpTheBarAndTheHerosReticleGoInTheSameUpdate)
{
    // Two reticles in level one, one of them the hero's.
    EXPECT_EQ(countOfType("Reticle"), 2);
    const kv::Vector p = hero->getPosition();
    game.press(KeyCode::Q);
    const Captured out = capture([&] { game.frame(); });
    // Two objects go in this update, and each prints the same line.
    EXPECT_EQ(out.out, "Should be deletedShould be deleted");
    EXPECT_EQ(findObject<Hero>(), nullptr);
    EXPECT_EQ(findObject<Bar>(), nullptr);
    EXPECT_EQ(countOfType("Reticle"), 1);
    EXPECT_EQ(countOfType("GameOver"), 1);

    std::vector<kv::Vector> expected;
    // A 4 × 4 grid around the hero's last position: x offsets 5 apart, y offsets 3 apart, with x
    // varying slowest, as the explosions sit in the world.
    for (int dx : {-8, -3, 2, 7}) {
        for (int dy : {-5, -2, 1, 4})
            expected.push_back(kv::Vector(p.x + dx, p.y + dy));
    }
    std::vector<kv::Vector> placed;
    for (Explosion *explosion : findObjects<Explosion>())
        placed.push_back(explosion->getPosition());
    EXPECT_EQ(placed, expected);

    // The sixteen explosions share one lifetime and go together.
    const int lifetime = kv::ResourceManager::instance().getSprite("explosion")->getFrameCount();
    // The explosion lifetime is its sprite's frame count, without the ×10 used by the game-over
    // screens.
    game.frame(lifetime - 1);
    EXPECT_EQ(countOfType("Explosion"), 16);
    game.frame();
    EXPECT_EQ(countOfType("Explosion"), 0);
}

TEST_F(LevelOneHero, ScoreDropsByOneEveryHundredSteps)
{
    // The hero has stepped 41 times: once in the frame after P, 40 in the fixture.
    game.frame(58);
    EXPECT_EQ(viewValue("SCORE:"), 100);
    game.frame();
    EXPECT_EQ(viewValue("SCORE:"), 99);
    game.frame(100);
    EXPECT_EQ(viewValue("SCORE:"), 98);
}

TEST_F(LevelOneHero, MouseMovesBothReticlesAndEveryMouseEventIsLogged)
{
    kv::InputManager &input = kv::InputManager::instance();
    // An injected mouse move moves every reticle to the cursor and leaves it there.
    input.injectMouse(kv::MouseAction::Moved, kv::Vector(321, 456));
    game.frame();
    for (kv::Object *reticle : objectsOfType("Reticle")) {
        EXPECT_EQ(reticle->getPosition(), kv::Vector(321, 456));
        EXPECT_EQ(reticle->getAltitude(), 4);
        EXPECT_EQ(reticle->getSolidness(), kv::Solidness::Intangible);
    }
    // A click does not move the reticles; it only adds a second log line.
    input.injectMouse(kv::MouseAction::Clicked, kv::Vector(5, 6));
    game.frame();
    for (kv::Object *reticle : objectsOfType("Reticle"))
        EXPECT_EQ(reticle->getPosition(), kv::Vector(321, 456));
    const std::string log = game.log();
    const std::string line = "MOUSE EVENT HAPPENED";
    std::size_t count = 0;
    // Each match resumes one character later, so every occurrence of the line is counted.
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

TEST(HeroConstruction, PrintsTheSlowdownCountAndStartsAtTheLeftMiddle)
{
    GameHarness game;
    Hero *hero = nullptr;
    // Built directly, outside any level, so the world holds only the hero and what its constructor
    // makes.
    const Captured out = capture([&] { hero = new Hero; });
    EXPECT_EQ(out.out, "0");
    EXPECT_EQ(hero->getPosition(), kv::Vector(7, 50));
    EXPECT_EQ(hero->getType(), "Hero");
    EXPECT_EQ(hero->getLives(), 3);
    EXPECT_TRUE(hero->isJumpReady());
    EXPECT_FALSE(hero->isOnGround());
    // The constructor adds exactly one object, a Reticle, after the hero.
    ASSERT_EQ(allObjects().size(), 2u);
    kv::Object *reticle = allObjects()[1];
    EXPECT_EQ(reticle->getType(), "Reticle");
    EXPECT_EQ(reticle->getPosition(), kv::Vector(80, 50));
}

TEST(GroundFlags, ACrouchAtALedgeEdgeStopsWalkingTowardsItUntilALaterCrouchFindsGround)
{
    GameHarness game;
    spawn<Ground>(kv::Vector(70, 80));
    spawn<Ledge>(kv::Vector(70, 65)); // x from 60 to 80
    // Hero dropped onto the ledge near its left end at x 62.
    Hero *hero = game.addHero(kv::Vector(62, 55));
    game.frame(60);
    ASSERT_TRUE(hero->isOnGround());
    ASSERT_EQ(hero->getPosition().x, 62);

    game.press(KeyCode::Space);
    game.frame();
    // The crouch runs in the frame after the charge starts; its probes print what they find
    // beneath each side.
    const Captured crouch = capture([&] { game.frame(); });
    EXPECT_NE(crouch.out.find("Nothing ground left"), std::string::npos);
    EXPECT_EQ(crouch.out.find("Nothing ground right"), std::string::npos);

    // The flag outlives the crouch: after a jump and a landing A still does nothing.
    game.release(KeyCode::Space);
    game.frame(3);
    ASSERT_FALSE(hero->isOnGround());
    settle(game, hero);
    EXPECT_EQ(hero->getPosition().x, 62);
    game.press(KeyCode::A);
    game.frame(5);
    // A moves nothing even though the crouch has ended and the hero has jumped and landed since.
    EXPECT_EQ(hero->getPosition().x, 62);
    game.release(KeyCode::A);

    // Towards the ledge's middle the way is open.
    game.press(KeyCode::D);
    game.frame(10);
    game.release(KeyCode::D);
    game.frame();
    const float middle = hero->getPosition().x;
    // D still walks, taking the hero past the ledge's middle at 70.
    EXPECT_GT(middle, 69);

    // A crouch that finds ground on the left gives A back.
    ASSERT_GE(game.frameUntil([&] { return hero->isJumpReady(); }, 40), 0);
    game.press(KeyCode::Space);
    game.frame(2);
    game.release(KeyCode::Space);
    game.frame(3);
    settle(game, hero);
    game.press(KeyCode::A);
    game.frame(4);
    // The new crouch found ground to the left, so A walks again, more than two cells in four
    // frames.
    EXPECT_LT(hero->getPosition().x, middle - 2);
}

// The hurt state belongs to the process, so this one test sees both recoveries.
TEST(HeroHurt, ABatKnocksTheHeroUpAndItIsIntangibleForTenStepsTheFirstTimeThenTwo)
{
    GameHarness game;
    spawn<Ground>(kv::Vector(70, 80));
    Hero *hero = game.addHero(kv::Vector(70, 75));
    Bar *bar = findObject<Bar>();
    game.frame(40);
    game.press(KeyCode::Space);
    game.frame();
    ASSERT_TRUE(hero->isCharging());
    ASSERT_EQ(spriteLabel(bar), "barPower");

    // A bat placed at the hero's height, to its right.
    spawn<Bat>(kv::Vector(90, hero->getPosition().y));
    const auto hurt = [&] { return hero->getSolidness() == kv::Solidness::Intangible; };
    ASSERT_GE(game.frameUntil(hurt, 40), 0);
    // The hit sets an upward velocity of 2, cancels the hero's charge and resets the bar's sprite.
    EXPECT_EQ(hero->getVelocity(), kv::Vector(0, -2));
    EXPECT_FALSE(hero->isCharging());
    EXPECT_EQ(spriteLabel(bar), "bar");
    const float barCharge = bar->getCharge();
    game.frame();
    // −2 plus one gravity step of 0.06.
    EXPECT_FLOAT_EQ(hero->getVelocity().y, -1.94f);
    // The bar's charge keeps climbing after the hero's charge is cancelled.
    EXPECT_GT(bar->getCharge(), barCharge);
    game.frame(8);
    // Nine frames after the hit the hero is still intangible; the tenth makes it solid.
    EXPECT_EQ(hero->getSolidness(), kv::Solidness::Intangible);
    game.frame();
    EXPECT_EQ(hero->getSolidness(), kv::Solidness::Solid);

    // Fully at rest, so that two steps of rising take the hero clear of the bat.
    settle(game, hero);
    spawn<Bat>(kv::Vector(90, hero->getPosition().y));
    ASSERT_GE(game.frameUntil(hurt, 40), 0);
    game.frame();
    // The second hit leaves the hero intangible for one frame only.
    EXPECT_EQ(hero->getSolidness(), kv::Solidness::Intangible);
    game.frame();
    EXPECT_EQ(hero->getSolidness(), kv::Solidness::Solid);
}
