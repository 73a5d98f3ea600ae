// The power bar: where it rides and what it shows.
#include "GameHarness.h"

#include "Bar.h"
#include "Ground.h"
#include "Hero.h"

#include "EventKeyboard.h"
#include "Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kvtest;
using kv::KeyCode;

namespace {

// Tests the power bar that startPlaying makes with the hero. BarUnderHero finds both objects and
// runs 40 frames so the hero is on the ground before each test. The bar must ride two cells below
// the hero while both move alike and drift from that place by its own velocity in flight. It must
// show the barPower sprite only while a charge the hero accepted is under way, and clamp its
// charge at 100. A bar made alone is checked for its start position, its Reticle and its handling
// of an early Space.
class BarUnderHero : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.startPlaying();
        hero = findObject<Hero>();
        bar = findObject<Bar>();
        game.frame(40);
        ASSERT_TRUE(hero->isOnGround());
    }

    kv::Vector offset() const
    {
        // Bar position minus hero position; (0, 2) means two cells below.
        return kv::Vector(bar->getPosition().x - hero->getPosition().x, bar->getPosition().y - hero->getPosition().y);
    }

    GameHarness game;
    Hero *hero = nullptr;
    Bar *bar = nullptr;
};

} // namespace

TEST_F(BarUnderHero, RidesTwoCellsBelowTheHeroWhileTheyMoveAlike)
{
    EXPECT_EQ(offset(), kv::Vector(0, 2));
    // While D is held both move, and the offset is checked every frame.
    game.press(KeyCode::D);
    for (int i = 0; i < 10; ++i) {
        game.frame();
        EXPECT_EQ(offset(), kv::Vector(0, 2)) << i;
    }
    game.release(KeyCode::D);
    game.frame(3);
    EXPECT_EQ(offset(), kv::Vector(0, 2));
}

TEST_F(BarUnderHero, InFlightItsOwnVelocityShiftsItFromThePlaceTheHeroGaveIt)
{
    // Twenty frames of charge, then release, send the hero into flight.
    game.press(KeyCode::Space);
    game.frame(20);
    game.release(KeyCode::Space);
    bool apart = false;
    for (int i = 0; i < 40; ++i) {
        game.frame();
        // Placed at (0, 2) from the hero in the step, then each moved by its own velocity.
        const kv::Vector barV = bar->getVelocity();
        const kv::Vector heroV = hero->getVelocity();
        EXPECT_NEAR(offset().x, barV.x - heroV.x, 1e-4) << i;
        EXPECT_NEAR(offset().y, 2 + barV.y - heroV.y, 1e-4) << i;
        // At least one frame must move the bar more than 0.1 from its usual place, so the checks
        // above are not passing only because the velocities are equal.
        apart = apart || std::fabs(offset().y - 2) > 0.1f;
    }
    EXPECT_TRUE(apart);
}

TEST_F(BarUnderHero, ShowsBarPowerOnlyWhileAChargeTheHeroAcceptedIsUnderWay)
{
    EXPECT_EQ(spriteLabel(bar), "bar");
    game.press(KeyCode::Space);
    game.frame();
    EXPECT_EQ(spriteLabel(bar), "barPower");
    game.frame(10);
    EXPECT_EQ(spriteLabel(bar), "barPower");
    // After 1 + 10 frames held the charge is 10, so the first frame counts as 0.
    EXPECT_EQ(bar->getCharge(), 10);
    game.release(KeyCode::Space);
    game.frame();
    EXPECT_EQ(spriteLabel(bar), "bar");
    EXPECT_EQ(bar->getCharge(), 0);

    // Within the hero's cooldown the press is refused, and the bar follows.
    game.frame(10);
    game.press(KeyCode::Space);
    game.frame();
    EXPECT_FALSE(hero->isCharging());
    EXPECT_EQ(spriteLabel(bar), "bar");
    // Releasing and running a frame leaves the keys as they started.
    game.release(KeyCode::Space);
    game.frame();
}

TEST_F(BarUnderHero, HoldingLongClampsTheBarsChargeAtOneHundred)
{
    game.press(KeyCode::Space);
    // 151 frames would count past 100, yet the charge stays at 100 and the hero is still charging.
    game.frame(151);
    EXPECT_EQ(bar->getCharge(), 100);
    EXPECT_TRUE(hero->isCharging());
}

TEST_F(BarUnderHero, QAndOtherKeysDoNothingToTheBar)
{
    const kv::Vector before = bar->getVelocity();
    for (KeyCode key : {KeyCode::Q, KeyCode::W, KeyCode::Enter}) {
        kv::EventKeyboard event;
        event.setKey(key);
        event.setKeyAction(kv::KeyAction::Pressed);
        // Each of these keys returns 1 from handleEvent yet changes nothing, as the next frame
        // shows.
        EXPECT_EQ(bar->handleEvent(&event), 1);
    }
    game.frame();
    EXPECT_EQ(bar->getVelocity(), before);
    EXPECT_EQ(spriteLabel(bar), "bar");
}

TEST(BarAlone, ASpaceBeforeItsFirstStepIsIgnoredAndItsKeysIgnoreTheGround)
{
    GameHarness game;
    spawn<Ground>(kv::Vector(70, 80));
    Bar *bar = nullptr;
    // The bar is made outside a playing game; its constructor prints "0", which capture collects.
    const Captured made = capture([&] { bar = new Bar; });
    EXPECT_EQ(made.out, "0");
    EXPECT_EQ(bar->getPosition(), kv::Vector(7, 50));
    EXPECT_EQ(bar->getType(), "Bar");
    // Making a bar also made a Reticle.
    ASSERT_EQ(countOfType("Reticle"), 1);
    spawn<Hero>(kv::Vector(70, 75));

    kv::EventKeyboard space;
    space.setKey(KeyCode::Space);
    space.setKeyAction(kv::KeyAction::Pressed);
    // A Space before the bar's first step, with a hero present, leaves its sprite plain.
    bar->handleEvent(&space);
    EXPECT_EQ(spriteLabel(bar), "bar");

    kv::EventKeyboard left;
    left.setKey(KeyCode::A);
    left.setKeyAction(kv::KeyAction::Pressed);
    bar->handleEvent(&left);
    game.frame();
    // Holding A gives the bar its own x velocity of -0.9, even with ground in the world.
    EXPECT_EQ(bar->getVelocity().x, -0.9f);

    const Captured gone = capture([&] { game.stop(); });
    // Stopping the game prints text containing "Should be deleted".
    EXPECT_NE(gone.out.find("Should be deleted"), std::string::npos);
}
