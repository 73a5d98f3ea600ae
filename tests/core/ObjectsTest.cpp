// Events, objects, their boxes, and the fixed-capacity object lists.

#include "EventCollision.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventOut.h"
#include "EventStep.h"
#include "EventView.h"
#include "LogManager.h"
#include "Object.h"
#include "ObjectList.h"
#include "ObjectListIterator.h"
#include "ObjectRef.h"
#include "TestSupport.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kv::Box;
using kv::Object;
using kv::ObjectList;
using kv::Vector;
using kv::WorldManager;

// ---------------------------------------------------------------- events

TEST(EventTest, EachClassReportsItsOwnTypeString)
{
    // The separator differs between event types: step, collision and undefined use "-", the others
    // "::". otherSeparator checks that the type string keeps the exact separator.
    struct Case {
        std::function<std::unique_ptr<kv::Event>()> make;
        std::string type;
        std::string otherSeparator;
    };
    const Case cases[] = {
        {[] { return std::make_unique<kv::Event>(); }, "kv-undefined", "kv::undefined"},
        {[] { return std::make_unique<kv::EventStep>(); }, "kv-step", "kv::step"},
        {[] { return std::make_unique<kv::EventCollision>(); }, "kv-collision", "kv::collision"},
        {[] { return std::make_unique<kv::EventOut>(); }, "kv::out", "kv-out"},
        {[] { return std::make_unique<kv::EventKeyboard>(); }, "kv::keyboard", "kv-keyboard"},
        {[] { return std::make_unique<kv::EventMouse>(); }, "kv::mouse", "kv-mouse"},
        {[] { return std::make_unique<kv::EventView>("LIVES:", 3); }, "kv::view", "kv-view"},
    };
    for (const Case &c : cases) {
        // getType is called through a base-class pointer, so each type must come from the object
        // itself, not from the static type.
        const std::unique_ptr<kv::Event> event = c.make();
        EXPECT_EQ(event->getType(), c.type);
        EXPECT_NE(event->getType(), c.otherSeparator);
    }
    EXPECT_EQ(kv::UNDEFINED_EVENT, "kv-undefined");
    EXPECT_EQ(kv::STEP_EVENT, "kv-step");
    EXPECT_EQ(kv::COLLISION_EVENT, "kv-collision");
    EXPECT_EQ(kv::OUT_EVENT, "kv::out");
    EXPECT_EQ(kv::KEYBOARD_EVENT, "kv::keyboard");
    EXPECT_EQ(kv::MOUSE_EVENT, "kv::mouse");
    EXPECT_EQ(kv::VIEW_EVENT, "kv::view");
}

TEST(EventTest, FreshEventsCarryTheirDefaults)
{
    EXPECT_EQ(kv::EventStep().getStepCount(), 0);
    EXPECT_EQ(kv::EventStep(42).getStepCount(), 42);

    const kv::EventCollision collision;
    EXPECT_EQ(collision.getPosition(), Vector(0, 0));
    EXPECT_EQ(collision.getMovingObject(), nullptr);
    EXPECT_EQ(collision.getOtherObject(), nullptr);

    const kv::EventKeyboard keyboard;
    EXPECT_EQ(keyboard.getKey(), kv::KeyCode::Undefined);
    EXPECT_EQ(keyboard.getKeyAction(), kv::KeyAction::Undefined);
    // An undefined key is -1, outside the numbered key codes.
    EXPECT_EQ(static_cast<int>(keyboard.getKey()), -1);

    const kv::EventMouse mouse;
    EXPECT_EQ(static_cast<int>(mouse.getMouseAction()), -1);
    EXPECT_EQ(mouse.getMouseButton(), -1);
    EXPECT_EQ(mouse.getMousePosition(), Vector(0, 0));

    const kv::EventView view("SCORE:", 10);
    EXPECT_EQ(view.getLabel(), "SCORE:");
    EXPECT_EQ(view.getValue(), 10);
    // An EventView counts as a delta unless false is passed as the third argument.
    EXPECT_TRUE(view.isDelta());
    EXPECT_FALSE(kv::EventView("SCORE:", 10, false).isDelta());
}

TEST(EventTest, SetTypeRenamesAnEvent)
{
    kv::EventOut signal;
    // setType overrides the built-in type, which lets a game send its own events on an existing
    // class.
    signal.setType("game-signal");
    EXPECT_EQ(signal.getType(), "game-signal");
}

TEST(EventTest, KeyAndActionValuesAreFixed)
{
    // The numeric values are fixed, so code that stores or compares the raw numbers keeps working.
    EXPECT_EQ(static_cast<int>(kv::KeyCode::Space), 0);
    EXPECT_EQ(static_cast<int>(kv::KeyCode::A), 31);
    EXPECT_EQ(static_cast<int>(kv::KeyCode::P), 46);
    EXPECT_EQ(static_cast<int>(kv::KeyCode::Q), 47);
    EXPECT_EQ(static_cast<int>(kv::KeyCode::Digit0), 66);
    EXPECT_EQ(static_cast<int>(kv::KeyAction::Pressed), 0);
    EXPECT_EQ(static_cast<int>(kv::KeyAction::Released), 1);
    EXPECT_EQ(static_cast<int>(kv::MouseAction::Clicked), 0);
    EXPECT_EQ(static_cast<int>(kv::MouseAction::Moved), 1);
}

TEST(EventTest, OneCollisionEventGoesToTheMovingObjectThenTheOther)
{
    WorldManager &world = WorldManager::instance();
    (void)world.start();
    auto *moving = new kvtest::Recorder;
    auto *other = new kvtest::Recorder;
    // Both boxes have their corner at the position, covering 1 by 1. Moving to (4.5, 0.5) would
    // cover x 4.5 to 5.5 and y 0.5 to 1.5, which overlaps the other box at x 5 to 6 and y 0 to 1.
    moving->setBox(Box(Vector(0, 0), 1, 1));
    other->setBox(Box(Vector(0, 0), 1, 1));
    other->setPosition(Vector(5, 0));
    std::vector<const kv::Event *> delivered;
    std::vector<const Object *> movingSeen;
    const auto remember = [&](kvtest::Recorder &, const kv::Event *event) {
        delivered.push_back(event);
        movingSeen.push_back(static_cast<const kv::EventCollision *>(event)->getMovingObject());
    };
    moving->onEvent = remember;
    other->onEvent = remember;

    // -1 means the move was refused, because both objects are solid.
    EXPECT_EQ(world.moveObject(moving, Vector(4.5f, 0.5f)), -1);

    ASSERT_EQ(kvtest::journal().size(), 2u);
    EXPECT_EQ(kvtest::journal()[0].objectId, moving->getId());
    EXPECT_EQ(kvtest::journal()[1].objectId, other->getId());
    for (const kvtest::Seen &seen : kvtest::journal()) {
        EXPECT_EQ(seen.type, kv::COLLISION_EVENT);
        EXPECT_EQ(seen.movingId, moving->getId());
        EXPECT_EQ(seen.otherId, other->getId());
        // The position in the event is the place the moving object tried to reach, not where it
        // stayed.
        EXPECT_EQ(Vector(seen.x, seen.y), Vector(4.5f, 0.5f));
    }
    ASSERT_EQ(delivered.size(), 2u);
    // One event object is delivered to both, the moving object first, so both see the same moving
    // object in it.
    EXPECT_EQ(delivered[0], delivered[1]);
    EXPECT_EQ(movingSeen, (std::vector<const Object *>{moving, moving}));
    world.stop();
}

// ---------------------------------------------------------------- objects

class ObjectTest : public ::testing::Test {
protected:
    // Objects created with new in these tests are freed by the world when TearDown stops it.
    void SetUp() override { (void)world.start(); }
    void TearDown() override { world.stop(); }

    WorldManager &world = WorldManager::instance();
};

TEST_F(ObjectTest, AFreshObjectHasTheDefaults)
{
    Object *object = new Object;
    EXPECT_EQ(object->getType(), "Object");
    EXPECT_EQ(object->getAltitude(), 2);
    EXPECT_EQ(object->getSolidness(), kv::Solidness::Solid);
    EXPECT_EQ(object->getPosition(), Vector(0, 0));
    EXPECT_EQ(object->getDirection(), Vector(0, 0));
    EXPECT_EQ(object->getSpeed(), 0.0f);
    EXPECT_EQ(object->getVelocity(), Vector(0, 0));
    EXPECT_EQ(object->getAnimation().getSprite(), nullptr);
    const Box box = object->getBox();
    EXPECT_EQ(box.corner, Vector(0, 0));
    EXPECT_EQ(box.width, 0.0f);
    EXPECT_EQ(box.height, 0.0f);
    // A plain Object ignores events, and its handleEvent returns 0.
    const kv::EventStep step(1);
    EXPECT_EQ(object->handleEvent(&step), 0);
}

TEST_F(ObjectTest, IdsCountUpFromZeroAndAreNeverReused)
{
    Object *first = new Object;
    Object *second = new Object;
    // In a freshly started world, ids start at 0.
    EXPECT_EQ(first->getId(), 0);
    EXPECT_EQ(second->getId(), 1);
    world.markForDeletion(first);
    world.update();
    // The next id is 2 even though id 0 was freed, so an id never names two objects.
    EXPECT_EQ((new Object)->getId(), 2);
}

TEST_F(ObjectTest, AReferenceHoldsUntilTheObjectIsDeletedEvenWhenItsMemoryIsReused)
{
    // A default reference, or one made from nullptr, holds nothing and returns nullptr.
    EXPECT_FALSE(kv::ObjectRef().isValid());
    EXPECT_EQ(kv::ObjectRef(nullptr).get(), nullptr);

    auto *held = new Object;
    const kv::ObjectRef ref(held);
    EXPECT_TRUE(ref.isValid());
    EXPECT_EQ(ref.get(), held);
    EXPECT_EQ(ref.getAs<Object>(), held);
    // getAs returns nullptr when the object is not of the requested type.
    EXPECT_EQ(ref.getAs<kv::ViewObject>(), nullptr);
    // Taken out of the world, not yet deleted: still there to be handed back.
    world.removeObject(held);
    // removeObject only takes the object out of the world's list. The reference stays valid until
    // the object is actually deleted.
    EXPECT_TRUE(ref.isValid());

    world.markForDeletion(held);
    world.update();
    EXPECT_FALSE(ref.isValid());
    EXPECT_EQ(ref.get(), nullptr);
    // A newer object, perhaps at the same address, is not the one held.
    for (int i = 0; i < 8; ++i)
        new Object;
    EXPECT_FALSE(ref.isValid());
}

TEST_F(ObjectTest, ConstructionRegistersInOrderAndTheWorldHoldsAtMost1000)
{
    std::vector<Object *> made;
    for (int i = 0; i < 1000; ++i)
        made.push_back(new Object);
    // getAllObjects returns objects in construction order, so entry i is the i-th object made.
    const ObjectList all = world.getAllObjects();
    ASSERT_EQ(all.getCount(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(all.at(i), made[static_cast<size_t>(i)]);

    // One more is left out of the world, says so in the log, and is still
    // the world's to free at its stop.
    kvtest::ScratchDir scratch;
    // The log must be open to hold the "World full" line.
    ASSERT_EQ(0, kv::LogManager::instance().start());
    // The list is cleared so it holds only the extra Recorder. The 1000 plain Objects freed by the
    // same stop add nothing to it.
    kvtest::destroyed().clear();
    auto *extra = new kvtest::Recorder;
    EXPECT_EQ(extra->getId(), 1000);
    EXPECT_EQ(world.getAllObjects().getCount(), 1000);
    EXPECT_FALSE(world.getAllObjects().contains(extra));
    world.stop();
    // The extra object, though never in the world's list, is still freed by the world's stop.
    EXPECT_EQ(kvtest::destroyed(), std::vector<int>{1000});
    kv::LogManager::instance().stop();
    EXPECT_EQ("LogManager started.\nWorld full (1000 objects): object 1000 is left out of the world.\n"
              "LogManager shutting down.\n",
              scratch.read("kavrin.log"));
}

TEST_F(ObjectTest, SetVelocitySplitsIntoSpeedAndDirection)
{
    struct Case {
        Vector velocity;
        float speed;
        Vector direction;
    };
    // A velocity is split into its length and its unit direction. (3, 4) gives speed 5 and
    // direction (0.6, 0.8). Zero velocity gives speed 0 and a zero direction, not a division by
    // zero.
    const Case cases[] = {
        {Vector(3, 4), 5, Vector(0.6f, 0.8f)},
        {Vector(0, 0), 0, Vector(0, 0)},
        {Vector(0, -2), 2, Vector(0, -1)},
        {Vector(-0.25f, 0), 0.25f, Vector(-1, 0)},
    };
    Object *object = new Object;
    for (const Case &c : cases) {
        object->setVelocity(c.velocity);
        EXPECT_FLOAT_EQ(object->getSpeed(), c.speed);
        EXPECT_FLOAT_EQ(object->getDirection().x, c.direction.x);
        EXPECT_FLOAT_EQ(object->getDirection().y, c.direction.y);
        EXPECT_FLOAT_EQ(object->getVelocity().x, c.velocity.x);
        EXPECT_FLOAT_EQ(object->getVelocity().y, c.velocity.y);
    }
    object->setDirection(Vector(1, 0));
    object->setSpeed(0.5f);
    // Setting direction and speed separately composes the velocity again: (1, 0) × 0.5 is (0.5,
    // 0).
    EXPECT_EQ(object->getVelocity(), Vector(0.5f, 0));
}

TEST_F(ObjectTest, WorldBoxAtPlacesTheRelativeBox)
{
    Object *object = new Object;
    object->setPosition(Vector(7, 8));
    // Without a box the world box is the single point at the position.
    const Box point = kv::worldBoxAt(object, object->getPosition());
    EXPECT_EQ(point.corner, Vector(7, 8));
    EXPECT_EQ(point.width, 0.0f);
    EXPECT_EQ(point.height, 0.0f);

    object->setBox(Box(Vector(-1.5f, -0.5f), 3, 1));
    // The world box is the relative box moved to the given position: (10, 20) + (-1.5, -0.5) =
    // (8.5, 19.5), with width and height unchanged. The object itself does not move.
    const Box placed = kv::worldBoxAt(object, Vector(10, 20));
    EXPECT_EQ(placed.corner, Vector(8.5f, 19.5f));
    EXPECT_EQ(placed.width, 3.0f);
    EXPECT_EQ(placed.height, 1.0f);
    EXPECT_EQ(object->getPosition(), Vector(7, 8));
}

// Boxes are compared with closed edges, so touching at an edge or a corner counts as overlap, and
// a box of zero size is a point. Each case is also checked with the arguments swapped, so the
// result must not depend on order.
TEST(BoxTest, BoxesOverlapIncludingTouchingEdgesAndCorners)
{
    struct Case {
        const char *name;
        Box a, b;
        bool overlap;
    };
    const Box unit(Vector(0, 0), 1, 1);
    const Case cases[] = {
        {"the same box", unit, unit, true},
        {"touching along an edge", unit, Box(Vector(1, 0), 1, 1), true},
        {"touching along the bottom edge", unit, Box(Vector(0, 1), 1, 1), true},
        {"touching at a corner", unit, Box(Vector(1, 1), 1, 1), true},
        {"0.01 apart in x", unit, Box(Vector(1.01f, 0), 1, 1), false},
        {"0.01 apart in y", unit, Box(Vector(0, 1.01f), 1, 1), false},
        {"apart diagonally", unit, Box(Vector(1.01f, 1.01f), 1, 1), false},
        {"overlapping in x only", unit, Box(Vector(0.5f, 3), 1, 1), false},
        {"one inside the other", Box(Vector(-5, -5), 10, 10), unit, true},
        {"a crossing shape", Box(Vector(-1, 0.4f), 3, 0.2f), Box(Vector(0.4f, -1), 0.2f, 3), true},
        {"a point on an edge", unit, Box(Vector(1, 0.5f), 0, 0), true},
        {"a point on a corner", unit, Box(Vector(0, 0), 0, 0), true},
        {"a point just outside", unit, Box(Vector(1.001f, 0.5f), 0, 0), false},
        {"two equal points", Box(Vector(3, 3), 0, 0), Box(Vector(3, 3), 0, 0), true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kv::boxesOverlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(kv::boxesOverlap(c.b, c.a), c.overlap) << c.name << ", swapped";
    }
}

// ---------------------------------------------------------------- lists

/// Distinct pointers that are only compared, never followed.
Object *fake(int n) { return reinterpret_cast<Object *>(static_cast<std::uintptr_t>(64 * (n + 1))); }

// fake(n) is 64 × (n + 1), which is never null and is distinct for each n. These pointers are only
// stored and compared.
ObjectList listOf(const std::vector<int> &entries)
{
    ObjectList list;
    for (int n : entries)
        list.insert(fake(n));
    return list;
}

std::vector<int> entriesOf(const ObjectList &list)
{
    std::vector<int> entries;
    for (int i = 0; i < list.getCount(); ++i)
        entries.push_back(static_cast<int>(reinterpret_cast<std::uintptr_t>(list.at(i)) / 64u) - 1);
    return entries;
}

TEST(ObjectListTest, InsertAppendsAndRemoveTakesTheFirstOccurrence)
{
    struct Case {
        const char *name;
        std::vector<int> before;
        std::function<void(ObjectList &)> change;
        std::vector<int> after;
    };
    // Removal takes out only the first match and keeps the order of the rest: {4, 1, 4, 2, 4}
    // becomes {1, 4, 2, 4}. Removing an absent entry, or removing from an empty list, leaves the
    // list as it was.
    const Case cases[] = {
        {"insert appends", {1, 2}, [](ObjectList &l) { l.insert(fake(3)); }, {1, 2, 3}},
        {"insert keeps duplicates", {1, 2}, [](ObjectList &l) { l.insert(fake(1)); }, {1, 2, 1}},
        {"remove the middle", {1, 2, 3}, [](ObjectList &l) { l.remove(fake(2)); }, {1, 3}},
        {"remove the first", {1, 2, 3}, [](ObjectList &l) { l.remove(fake(1)); }, {2, 3}},
        {"remove the last", {1, 2, 3}, [](ObjectList &l) { l.remove(fake(3)); }, {1, 2}},
        {"remove a duplicate", {4, 1, 4, 2, 4}, [](ObjectList &l) { l.remove(fake(4)); }, {1, 4, 2, 4}},
        {"remove an absent entry", {1, 2, 3}, [](ObjectList &l) { l.remove(fake(9)); }, {1, 2, 3}},
        {"remove from empty", {}, [](ObjectList &l) { l.remove(fake(1)); }, {}},
        {"remove the only entry", {5}, [](ObjectList &l) { l.remove(fake(5)); }, {}},
        {"clear", {1, 2, 3}, [](ObjectList &l) { l.clear(); }, {}},
    };
    for (const Case &c : cases) {
        ObjectList list = listOf(c.before);
        c.change(list);
        EXPECT_EQ(entriesOf(list), c.after) << c.name;
        EXPECT_EQ(list.isEmpty(), c.after.empty()) << c.name;
    }
}

TEST(ObjectListTest, AFullListIgnoresInserts)
{
    ObjectList list;
    for (int i = 0; i < kv::OBJECT_LIST_CAPACITY; ++i) {
        EXPECT_FALSE(list.isFull());
        list.insert(fake(i));
    }
    EXPECT_TRUE(list.isFull());
    EXPECT_EQ(list.getCount(), 1000);
    // An insert into a full list of 1000 is silently dropped, and the count and the last entry
    // stay the same.
    list.insert(fake(5000));
    EXPECT_EQ(list.getCount(), 1000);
    EXPECT_EQ(list.at(999), fake(999));
    EXPECT_FALSE(list.contains(fake(5000)));

    list.remove(fake(0));
    EXPECT_FALSE(list.isFull());
    // Removing the first entry moves the others down one place, so the freed slot is at the end,
    // where the next insert lands at index 999.
    EXPECT_EQ(list.at(0), fake(1));
    list.insert(fake(5000));
    EXPECT_EQ(list.at(999), fake(5000));
}

TEST(ObjectListTest, ACopyIsAnIndependentSnapshot)
{
    ObjectList original = listOf({1, 2, 3});
    // Copying and assigning copy the entries, so later changes to one list never show in the
    // other.
    ObjectList copy = original;
    original.remove(fake(2));
    original.insert(fake(7));
    copy.insert(fake(8));
    EXPECT_EQ(entriesOf(original), (std::vector<int>{1, 3, 7}));
    EXPECT_EQ(entriesOf(copy), (std::vector<int>{1, 2, 3, 8}));
    copy = original;
    EXPECT_EQ(entriesOf(copy), (std::vector<int>{1, 3, 7}));
}

TEST(ObjectListTest, EntriesOutsideTheCountAreNull)
{
    const ObjectList list = listOf({1, 2});
    // An index outside 0 to count − 1 gives nullptr instead of reading past the entries.
    EXPECT_EQ(list.at(-1), nullptr);
    EXPECT_EQ(list.at(2), nullptr);
    EXPECT_EQ(list.at(1), fake(2));
    EXPECT_EQ(ObjectList().at(0), nullptr);
}

TEST(ObjectListIteratorTest, WalksInOrderAndGivesNullAtTheEnd)
{
    const ObjectList list = listOf({1, 2, 3});
    kv::ObjectListIterator it(&list);
    std::vector<Object *> walked;
    for (; !it.atEnd(); it.advance())
        walked.push_back(it.current());
    EXPECT_EQ(walked, (std::vector<Object *>{fake(1), fake(2), fake(3)}));
    // At the end, current returns nullptr; advancing again keeps the iterator at the end, and
    // reset returns it to the first entry.
    EXPECT_EQ(it.current(), nullptr);
    it.advance();
    EXPECT_TRUE(it.atEnd());
    EXPECT_EQ(it.current(), nullptr);
    it.reset();
    EXPECT_FALSE(it.atEnd());
    EXPECT_EQ(it.current(), fake(1));
}

TEST(ObjectListIteratorTest, SeesChangesToTheListBehindIt)
{
    // The iterator keeps a pointer to the list and a position, and it reads the count each time.
    // At position 2 of {1, 2} it is at the end. After an insert, position 2 holds fake(3). After
    // removing fake(1), the list {2, 3} has count 2, so it is at the end again.
    ObjectList list = listOf({1, 2});
    kv::ObjectListIterator it(&list);
    it.advance();
    it.advance();
    EXPECT_TRUE(it.atEnd());
    list.insert(fake(3));
    EXPECT_FALSE(it.atEnd());
    EXPECT_EQ(it.current(), fake(3));
    list.remove(fake(1));
    EXPECT_TRUE(it.atEnd());
    EXPECT_EQ(it.current(), nullptr);

    const ObjectList empty;
    // On an empty list the iterator starts at the end.
    const kv::ObjectListIterator onEmpty(&empty);
    EXPECT_TRUE(onEmpty.atEnd());
    EXPECT_EQ(onEmpty.current(), nullptr);
}

} // namespace
