// The game-over and win screens, and explosions.
#include "GameHarness.h"

#include "Checkpoint.h"
#include "Explosion.h"
#include "GameOver.h"
#include "GameWin.h"
#include "Hero.h"

#include "EventStep.h"
#include "EventView.h"
#include "GameManager.h"
#include "ResourceManager.h"
#include "Sprite.h"

#include <gtest/gtest.h>

using namespace kvtest;

namespace {

// Tests the two end screens and explosions in a bare GameHarness. EndScreens runs once for
// GameOver and once for GameWin, both handled as EndScreen. Each must sit at (50, 50), altitude 4,
// intangible, and live ten steps per sprite frame, after which the game reports finished and the
// screen is gone. An explosion lasts one step per frame of its sprite. The last test wins through
// a checkpoint, presses Q while the win screen shows and follows both screens to the end of the
// game.
struct ScreenCase {
    const char *type;
    const char *sprite;
};

std::ostream &operator<<(std::ostream &out, const ScreenCase &c) { return out << c.type; }

class EndScreens : public ::testing::TestWithParam<ScreenCase> {};

} // namespace

TEST_P(EndScreens, ShowTheirPictureAtFiftyFiftyForTenStepsAFrameThenEndTheGame)
{
    const ScreenCase screen = GetParam();
    GameHarness game;
    // type chooses which screen to build.
    EndScreen *shown = screen.type == std::string("GameOver") ? static_cast<EndScreen *>(new GameOver)
                                                              : static_cast<EndScreen *>(new GameWin);
    EXPECT_EQ(shown->getType(), screen.type);
    EXPECT_EQ(shown->getAnimation().getSprite()->getLabel(), screen.sprite);
    EXPECT_EQ(shown->getPosition(), kv::Vector(50, 50));
    EXPECT_EQ(shown->getAltitude(), 4);
    EXPECT_EQ(shown->getSolidness(), kv::Solidness::Intangible);
    // The lifetime is derived from the sprite: a five-frame picture, for example, would give 50
    // steps.
    const int lifetime = kv::ResourceManager::instance().getSprite(screen.sprite)->getFrameCount() * 10;
    EXPECT_EQ(shown->getLifetime(), lifetime);
    EXPECT_EQ(shown->draw(), 0);

    kv::EventView view(shown->getLabel(), 5, false);
    // A view event carrying the screen's own label and the value 5 returns 0 and leaves the value
    // at 0.
    EXPECT_EQ(shown->handleEvent(&view), 0);
    EXPECT_EQ(shown->getValue(), 0);

    // One step short of the lifetime the game still runs; the last step ends it.
    game.frame(lifetime - 1);
    EXPECT_FALSE(kv::GameManager::instance().isFinished());
    game.frame();
    EXPECT_TRUE(kv::GameManager::instance().isFinished());
    EXPECT_EQ(countOfType(screen.type), 0);
}

INSTANTIATE_TEST_SUITE_P(Both, EndScreens,
                         ::testing::Values(ScreenCase{"GameOver", "gameover"}, ScreenCase{"GameWin", "win1"}),
                         [](const ::testing::TestParamInfo<ScreenCase> &info) { return info.param.type; });

TEST(Explosions, StayForAsManyStepsAsTheirPictureHasFrames)
{
    GameHarness game;
    Explosion *explosion = spawn<Explosion>(kv::Vector(30, 30));
    EXPECT_EQ(explosion->getType(), "Explosion");
    EXPECT_EQ(explosion->getSolidness(), kv::Solidness::Intangible);
    const int frames = kv::ResourceManager::instance().getSprite("explosion")->getFrameCount();
    EXPECT_EQ(explosion->getLifetime(), frames);
    kv::EventView view("x", 1);
    // A view event with another label also returns 0.
    EXPECT_EQ(explosion->handleEvent(&view), 0);
    game.frame(frames - 1);
    EXPECT_EQ(countOfType("Explosion"), 1);
    game.frame();
    EXPECT_EQ(countOfType("Explosion"), 0);
}

// Q while the win screen shows: the hero, still in the world, is destroyed and
// adds its game over; the first screen to go ends the game.
TEST(BothScreens, QDuringTheWinAddsTheGameOverAndTheFirstScreenToGoEndsTheGame)
{
    GameHarness game;
    game.startPlaying();
    game.frame(10);
    Checkpoint *checkpoint = findObject<Checkpoint>();
    // Won before any level change: both reticles are still in the world and
    // go with everything else; the hero's destructor must not free its own again.
    checkpoint->winGame();
    game.frame();
    // A single frame after the win removes both Reticles.
    ASSERT_EQ(countOfType("Reticle"), 0);
    game.frame(5);
    // Q with the hero still present destroys it and adds a GameOver beside the GameWin, with 16
    // explosions in the same frame.
    game.press(kv::KeyCode::Q);
    game.frame();
    EXPECT_EQ(findObject<Hero>(), nullptr);
    EXPECT_EQ(countOfType("GameOver"), 1);
    EXPECT_EQ(countOfType("GameWin"), 1);
    EXPECT_EQ(countOfType("Explosion"), 16);

    const int winLifetime = kv::ResourceManager::instance().getSprite("win1")->getFrameCount() * 10;
    // Runs until the game finishes, at most the win screen's lifetime; the win screen goes first
    // while the GameOver remains.
    ASSERT_GE(game.frameUntil([] { return kv::GameManager::instance().isFinished(); }, winLifetime), 0);
    EXPECT_EQ(countOfType("GameWin"), 0);
    EXPECT_EQ(countOfType("GameOver"), 1);
    game.stop();
    // stop() leaves no objects in the world.
    EXPECT_TRUE(allObjects().empty());
}
