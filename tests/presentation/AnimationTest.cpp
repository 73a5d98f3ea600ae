// Animations stepping through shared sprites, and where a sprite's cells land.

#include "Animation.h"
#include "DisplaySupport.h"
#include "Frame.h"
#include "Object.h"
#include "ResourceManager.h"
#include "Sprite.h"

#include <memory>
#include <vector>

using kv::Animation;
using kv::Sprite;
using kvtest::DisplayTest;

namespace {

/// A sprite of single-cell frames "a", "b", "c", …
std::unique_ptr<Sprite> lettersSprite(int frames, int slowdown)
{
    auto sprite = std::make_unique<Sprite>(frames);
    sprite->setWidth(1);
    sprite->setHeight(1);
    sprite->setSlowdown(slowdown);
    // The constructor is given the same number as the loop adds frames. Each frame is one cell,
    // which matches the 1 by 1 size set here. Frame i holds the single character 'a' + i, so frame
    // 0 is "a" and frame 2 is "c".
    for (int i = 0; i < frames; ++i)
        sprite->addFrame(kv::Frame(1, 1, std::string(1, static_cast<char>('a' + i))));
    return sprite;
}

/// The frame index shown by each of count draws.
std::vector<int> shownFrames(Animation &animation, int count)
{
    std::vector<int> shown;
    for (int i = 0; i < count; ++i) {
        // The index is read before each draw. The first entry is therefore the frame the animation
        // starts on, and each later entry is where the previous draw left it.
        shown.push_back(animation.getIndex());
        // Every caller sets a sprite first, so each draw here must return 0.
        EXPECT_EQ(0, animation.draw(kv::Vector(5, 5)));
    }
    return shown;
}

/// An object whose sprite is set from the resource manager.
class Shown : public kv::Object {
public:
    // Only the position is set here. The box and sprite are set later, through setBox and
    // setSprite.
    explicit Shown(kv::Vector where) { setPosition(where); }
};

} // namespace

TEST(AnimationTest, FramesFollowTheSlowdown)
{
    // startCount goes to setSlowdownCount before the first draw. expected holds the index read
    // before each draw, one entry per draw.
    struct Case {
        int frames, slowdown, startCount;
        std::vector<int> expected;
    };
    // Worked case: 3 frames with slowdown 2 show each frame for two draws, {0,0,1,1,2,2}, then
    // wrap to 0. Slowdowns of 0, 1 and -4 all advance on every draw. A single frame always shows
    // 0. A start count of -1 holds the first frame however many draws pass.
    const Case cases[] = {
        {3, 2, 0, {0, 0, 1, 1, 2, 2, 0}}, {3, 0, 0, {0, 1, 2, 0, 1, 2}}, {3, 1, 0, {0, 1, 2, 0, 1, 2}},
        {3, 3, 0, {0, 0, 0, 1, 1, 1, 2}}, {3, -4, 0, {0, 1, 2, 0}},      {1, 0, 0, {0, 0, 0}},
        {1, 3, 0, {0, 0, 0, 0, 0}},       {3, 2, -1, {0, 0, 0, 0, 0}},   {3, 0, -1, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("frames " + std::to_string(c.frames) + " slowdown " + std::to_string(c.slowdown) + " count "
                     + std::to_string(c.startCount));
        const std::unique_ptr<Sprite> sprite = lettersSprite(c.frames, c.slowdown);
        Animation animation;
        animation.setSprite(sprite.get());
        animation.setSlowdownCount(c.startCount);
        EXPECT_EQ(c.expected, shownFrames(animation, static_cast<int>(c.expected.size())));
        // Only a count of -1 is checked afterwards: a frozen animation's count must come through
        // drawing unchanged.
        if (c.startCount == -1) {
            EXPECT_EQ(-1, animation.getSlowdownCount());
        }
    }
}

TEST(AnimationTest, FrozenOnAnyFrame)
{
    const std::unique_ptr<Sprite> sprite = lettersSprite(3, 0);
    Animation animation;
    animation.setSprite(sprite.get());
    animation.setIndex(2);
    animation.setSlowdownCount(-1);
    // With count -1 the animation stays on the frame it was set to, here 2, rather than falling
    // back to 0.
    EXPECT_EQ((std::vector<int>{2, 2, 2, 2}), shownFrames(animation, 4));
}

TEST(AnimationTest, AnotherSpriteRestartsButKeepsTheCount)
{
    const std::unique_ptr<Sprite> first = lettersSprite(3, 3);
    const std::unique_ptr<Sprite> second = lettersSprite(2, 3);
    Animation animation;
    // With no sprite, draw fails with -1 and leaves the index and count at their initial 0.
    EXPECT_EQ(nullptr, animation.getSprite());
    EXPECT_EQ(-1, animation.draw(kv::Vector(1, 1)));
    EXPECT_EQ(0, animation.getIndex());
    EXPECT_EQ(0, animation.getSlowdownCount());

    animation.setSprite(first.get());
    animation.setIndex(2);
    animation.setSlowdownCount(1);
    // Switching sprites resets the index from 2 to 0 but keeps the slowdown count of 1.
    animation.setSprite(second.get());
    EXPECT_EQ(second.get(), animation.getSprite());
    EXPECT_EQ(0, animation.getIndex());
    EXPECT_EQ(1, animation.getSlowdownCount());
    // Trace with slowdown 3 from count 1: the first draw takes the count to 2. The second takes it
    // to 3, which advances to frame 1 and restarts the count, so frame 0 shows only twice. Frame 1
    // then shows three times, and the index wraps to 0 on the two-frame sprite.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 1, 0}), shownFrames(animation, 6));
}

TEST(AnimationTest, CountsNearTheIntLimitDoNotOverflow)
{
    // From count INT_MAX-1 the first draw reaches the slowdown INT_MAX and advances without the
    // count passing the int limit. The count of 1 after the second draw shows that it restarts
    // from 0 after an advance.
    const std::unique_ptr<Sprite> sprite = lettersSprite(3, 2147483647);
    Animation animation;
    animation.setSprite(sprite.get());
    animation.setSlowdownCount(2147483646);
    EXPECT_EQ((std::vector<int>{0, 1}), shownFrames(animation, 2));
    EXPECT_EQ(1, animation.getSlowdownCount());

    const std::unique_ptr<Sprite> quick = lettersSprite(3, 0);
    // setSprite resets the index, so the out-of-range index is set after it.
    animation.setSprite(quick.get());
    animation.setSlowdownCount(2147483647);
    animation.setIndex(2147483647);
    // With slowdown 0, the draw from index INT_MAX wraps to 0 instead of overflowing.
    EXPECT_EQ((std::vector<int>{2147483647, 0}), shownFrames(animation, 2));
}

TEST(SpriteDrawTest, OnlyFramesThatExist)
{
    const std::unique_ptr<Sprite> sprite = lettersSprite(3, 0);
    for (int index : {0, 1, 2})
        EXPECT_EQ(0, sprite->draw(index, kv::Vector(1, 1))) << index; // drawn even without a window
    // Indices just outside 0..2 and at both int extremes are refused with -1.
    for (int index : {-1, 3, 100, -2147483647 - 1, 2147483647})
        EXPECT_EQ(-1, sprite->draw(index, kv::Vector(1, 1))) << index;

    // A sprite built for two frames but given none has nothing at index 0. After one default Frame
    // is added, index 0 draws.
    Sprite empty(2);
    EXPECT_EQ(-1, empty.draw(0, kv::Vector(1, 1)));
    empty.addFrame(kv::Frame());
    EXPECT_EQ(0, empty.draw(0, kv::Vector(1, 1)));
}

TEST(ObjectSpriteTest, TheBoxTakesTheSpriteSize)
{
    kvtest::ScratchDir scratch;
    // The second and third lines of each file give the 5 by 3 and 4 by 2 sizes that the boxes
    // below are expected to take.
    scratch.write("five.txt", "1\n5\n3\n0\nred\nXXXXX\nXXXXX\nXXXXX\n");
    scratch.write("four.txt", "1\n4\n2\n0\nred\nXXXX\nXXXX\n");
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    // An ASSERT inside the lambda returns only from the lambda, so a failed load is recorded but
    // the test carries on.
    kvtest::capture([&] {
        ASSERT_EQ(0, resources.loadSprite("five.txt", "five"));
        ASSERT_EQ(0, resources.loadSprite("four.txt", "four"));
    });
    struct Case {
        const char *label;
        kv::Box box;
    };
    // The box is centred on the object: its corner is minus half the width and height. So 5 by 3
    // gives (-2.5, -1.5) and 4 by 2 gives (-2, -1).
    const Case cases[] = {{"five", kv::Box(kv::Vector(-2.5f, -1.5f), 5, 3)},
                          {"four", kv::Box(kv::Vector(-2, -1), 4, 2)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        auto *object = new Shown(kv::Vector(10, 10));
        // A box unlike either sprite's, so that any change to it shows.
        const kv::Box before(kv::Vector(-7, -7), 1, 1);
        object->setBox(before);
        // An unknown label is refused with -1 and leaves both the animation's sprite and the box
        // as they were.
        EXPECT_EQ(-1, object->setSprite("unknown"));
        EXPECT_EQ(nullptr, object->getAnimation().getSprite());
        EXPECT_EQ(before.corner.x, object->getBox().corner.x);
        EXPECT_EQ(before.width, object->getBox().width);

        EXPECT_EQ(0, object->setSprite(c.label));
        // The animation points at the very sprite the resource manager holds.
        EXPECT_EQ(resources.getSprite(c.label), object->getAnimation().getSprite());
        EXPECT_EQ(c.box.corner.x, object->getBox().corner.x);
        EXPECT_EQ(c.box.corner.y, object->getBox().corner.y);
        EXPECT_EQ(c.box.width, object->getBox().width);
        EXPECT_EQ(c.box.height, object->getBox().height);
    }
    kv::WorldManager::instance().stop();
    resources.stop();
}

TEST_F(DisplayTest, SpriteCellsAreCentredOnThePosition)
{
    struct Case {
        const char *name;
        std::string file;
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    // At position (10,10), a 5 by 3 sprite has its corner at (7.5, 8.5) and lights columns 8 to
    // 12, rows 9 to 11. A 4 by 2 sprite has its corner at (8, 9) and lights columns 8 to 11, rows
    // 9 to 10.
    const Case cases[] = {
        {"5 by 3", "1\n5\n3\n0\nyellow\nXXXXX\nXXXXX\nXXXXX\n", 8, 12, 9, 11},
        {"4 by 2", "1\n4\n2\n0\nyellow\nXXXX\nXXXX\n", 8, 11, 9, 10},
    };
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same file name is rewritten for each case but loaded under the case's own label.
        scratch.write("sprite.txt", c.file);
        kvtest::capture([&] { ASSERT_EQ(0, resources.loadSprite("sprite.txt", c.name)); });
        auto *object = new Shown(kv::Vector(10, 10));
        ASSERT_EQ(0, object->setSprite(c.name));
        EXPECT_EQ(0, object->draw());
        const sf::Image image = kvtest::readFrame();
        // Rows 6 to 14 and columns 5 to 15 leave a margin around both sprites that must stay dark.
        for (int row = 6; row <= 14; ++row)
            for (int column = 5; column <= 15; ++column) {
                const bool inside =
                    column >= c.firstColumn && column <= c.lastColumn && row >= c.firstRow && row <= c.lastRow;
                const int lit = kvtest::countLit(
                    image, kvtest::cellMiddle(static_cast<float>(column), static_cast<float>(row), 1.0f));
                EXPECT_EQ(inside, lit > 0) << "cell (" << column << "," << row << ")";
            }
        // Clearing the window keeps the first case's cells out of the second case's scan.
        kvtest::clearWindow();
    }
}

TEST_F(DisplayTest, SpacesInAFrameHideWhatLiesBehind)
{
    DisplayManager &display = DisplayManager::instance();
    // Cyan letters fill columns 8 to 12 of row 10 before the sprite is drawn over them.
    for (int column = 8; column <= 12; ++column)
        display.drawChar(kv::Vector(static_cast<float>(column), 10), 'O', kv::Color::Cyan);
    Sprite holes(1);
    holes.setWidth(3);
    holes.setHeight(1);
    holes.setColor(kv::Color::Red);
    // The 3-wide frame at (10,10) covers columns 9 to 11. Columns 8 and 12 keep the cyan letters,
    // and columns 9 and 11 show the red X's.
    holes.addFrame(kv::Frame(3, 1, "X X"));
    ASSERT_EQ(0, holes.draw(0, kv::Vector(10, 10)));
    const sf::Image image = kvtest::readFrame();
    auto middleOf = [](int column) { return kvtest::cellMiddle(static_cast<float>(column), 10, 1.0f); };
    EXPECT_GT(kvtest::countLit(image, middleOf(8)), 0);
    EXPECT_GT(kvtest::countLit(image, middleOf(9)), 0);
    EXPECT_EQ(0, kvtest::countLit(image, middleOf(10))) << "the space is an opaque black cell";
    EXPECT_GT(kvtest::countLit(image, middleOf(11)), 0);
    EXPECT_GT(kvtest::countLit(image, middleOf(12)), 0);
}

TEST_F(DisplayTest, AFrameShorterThanItsSizeDrawsWhatItHas)
{
    // The loader never makes such a frame, but a frame built by hand may be
    // short of characters; drawing must not read past them.
    Sprite sprite(1);
    // The frame claims 40 by 2 cells but holds only 40 characters, one row's worth.
    sprite.addFrame(kv::Frame(40, 2, std::string(40, 'W')));
    EXPECT_EQ(0, sprite.draw(0, kv::Vector(30, 10)));
    const sf::Image image = kvtest::readFrame();
    // Centred at (30,10), the frame's corner lands at column 10, row 9. The one row that has
    // characters is lit, and row 10, which has none, stays dark.
    EXPECT_GT(kvtest::countLit(image, kvtest::cellMiddle(10, 9, 1.0f)), 0);
    EXPECT_EQ(0, kvtest::countLit(image, kvtest::cellMiddle(10, 10, 1.0f)));
}
