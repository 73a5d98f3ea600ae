// Ground, ledges and walls.
#include "GameHarness.h"

#include "Ground.h"
#include "Ledge.h"
#include "Wall.h"

#include "EventCollision.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventOut.h"
#include "EventStep.h"
#include "Sprite.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace kvtest;

namespace {

// One terrain kind: name chooses the class through make(), type is the expected getType() result,
// sprite is the expected sprite label, and width and height are the expected box size.
struct TerrainCase {
    const char *name;
    const char *type;
    const char *sprite;
    float width, height;
};

// Prints only the name, so that failure messages show which kind failed.
std::ostream &operator<<(std::ostream &out, const TerrainCase &c) { return out << c.name; }

class Terrains : public ::testing::TestWithParam<TerrainCase> {};

// Any name other than "Ground" or "Ledge" builds a Wall.
kv::Object *make(const std::string &name)
{
    if (name == "Ground")
        return new Ground;
    if (name == "Ledge")
        return new Ledge;
    return new Wall;
}

} // namespace

TEST_P(Terrains, StandStillAndAnswerOnlyCollisions)
{
    const TerrainCase terrain = GetParam();
    GameHarness game;
    kv::Object *piece = make(terrain.name);
    piece->setPosition(kv::Vector(60, 40));
    EXPECT_EQ(piece->getType(), terrain.type);
    EXPECT_EQ(piece->getAnimation().getSprite()->getLabel(), terrain.sprite);
    EXPECT_EQ(piece->getBox().width, terrain.width);
    EXPECT_EQ(piece->getBox().height, terrain.height);
    // Boxes are centred on the position. Ground, for example, is 140 by 2, so its corner is at
    // (-70, -1).
    EXPECT_EQ(piece->getBox().corner, kv::Vector(-terrain.width / 2, -terrain.height / 2));
    EXPECT_EQ(piece->getSolidness(), kv::Solidness::Solid);
    EXPECT_EQ(piece->getAltitude(), 2);

    kv::Object *other = spawn<kv::Object>(kv::Vector(0, 0));
    kv::EventCollision collision(other, piece, kv::Vector(60, 40));
    // A collision is the only event a piece reports as handled; step, keyboard, mouse and out
    // events all return 0.
    EXPECT_EQ(piece->handleEvent(&collision), 1);
    const kv::EventStep step(1);
    const kv::EventKeyboard key;
    const kv::EventMouse mouse;
    const kv::EventOut out;
    for (const kv::Event *event : std::initializer_list<const kv::Event *>{&step, &key, &mouse, &out})
        EXPECT_EQ(piece->handleEvent(event), 0) << event->getType();
    // Three frames later the piece has neither moved nor changed sprite.
    game.frame(3);
    EXPECT_EQ(piece->getPosition(), kv::Vector(60, 40));
    EXPECT_EQ(piece->getSpeed(), 0);
    EXPECT_EQ(piece->getAnimation().getSprite()->getLabel(), terrain.sprite);
}

// A Ledge reports its type as "Ground", so the two differ only in sprite and width. The generator
// names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Kinds, Terrains,
                         ::testing::Values(TerrainCase{"Ground", "Ground", "ground", 140, 2},
                                           TerrainCase{"Ledge", "Ground", "ledge", 20, 2},
                                           TerrainCase{"Wall", "Wall", "wall", 2, 80}),
                         [](const ::testing::TestParamInfo<TerrainCase> &info) { return info.param.name; });
