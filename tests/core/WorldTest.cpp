// The world: collisions by solidness, leaving the boundary, the deletion and
// movement stages of an update, the drawing passes, and freeing at stop.

#include "EventCollision.h"
#include "EventOut.h"
#include "EventStep.h"
#include "GameManager.h"
#include "TestSupport.h"
#include "ViewObject.h"
#include "WorldManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using kv::Box;
using kv::Solidness;
using kv::Vector;
using kv::WorldManager;
using kvtest::destroyed;
using kvtest::journal;
using kvtest::Recorder;

/// A recording object one cell square, centred on its position.
Recorder *unitAt(Vector where, Solidness solidness = Solidness::Solid, Vector velocity = Vector())
{
    // The recorder joins the world's list as soon as it is constructed (the start test relies on
    // this), and the world then owns it: it is freed by markForDeletion followed by update, or by
    // stop. The box runs from -0.5 to +0.5 about the position, so an object at (10, 10) covers
    // 9.5..10.5 on both axes.
    auto *recorder = new Recorder;
    recorder->setBox(Box(Vector(-0.5f, -0.5f), 1, 1));
    recorder->setPosition(where);
    recorder->setSolidness(solidness);
    recorder->setVelocity(velocity);
    return recorder;
}

/// How many events of a type an object has received.
int received(const kv::Object *object, const std::string &type)
{
    // The journal is shared and only cleared where a test clears it, so this count is cumulative;
    // the per-frame checks compare it with the frame number for that reason.
    return static_cast<int>(std::count_if(journal().begin(), journal().end(), [&](const kvtest::Seen &seen) {
        return seen.objectId == object->getId() && seen.type == type;
    }));
}

// Renders the journal as "id type" lines in delivery order, so tests can assert both who was told
// and the order of telling.
std::vector<std::string> trace()
{
    std::vector<std::string> lines;
    for (const kvtest::Seen &seen : journal())
        lines.push_back(std::to_string(seen.objectId) + " " + seen.type);
    return lines;
}

// Detached and deleted objects are both absent from this list, so false alone does not tell the
// two apart; isDetached does.
bool inWorld(const kv::Object *object) { return WorldManager::instance().getAllObjects().contains(object); }

class WorldTest : public ::testing::Test {
protected:
    // The world is started before the boundary is set; the out-event tests rely on this 160 by 100
    // boundary with its corner at the origin.
    void SetUp() override
    {
        (void)world.start();
        world.setBoundary(Box(Vector(0, 0), 160, 100));
    }
    // Stopping frees whatever a test leaves behind, so tests need not delete their objects.
    void TearDown() override { world.stop(); }

    /// Deletes objects through the world, as everything is deleted.
    void discard(std::initializer_list<kv::Object *> objects)
    {
        for (kv::Object *object : objects)
            world.markForDeletion(object);
        // Marked objects are only freed by the deletion stage of an update, so the update here is
        // what empties the world between the cases of a looped test.
        world.update();
    }

    WorldManager &world = WorldManager::instance();
};

// ---------------------------------------------------------------- collisions

TEST_F(WorldTest, WhetherAMoveCollidesAndIsAllowedDependsOnSolidness)
{
    // result is what moveObject should return; reported says whether both objects should get a
    // collision event.
    struct Case {
        Solidness mover, other;
        int result;
        bool reported;
    };
    // Only a solid moving into a solid is refused (-1); a passable on either side lets the move
    // happen but still reports it, and an intangible on either side means no events at all.
    const Case cases[] = {
        {Solidness::Solid, Solidness::Solid, -1, true},         {Solidness::Solid, Solidness::Passable, 0, true},
        {Solidness::Passable, Solidness::Solid, 0, true},       {Solidness::Passable, Solidness::Passable, 0, true},
        {Solidness::Intangible, Solidness::Solid, 0, false},    {Solidness::Solid, Solidness::Intangible, 0, false},
        {Solidness::Passable, Solidness::Intangible, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("mover " + std::to_string(static_cast<int>(c.mover)) + ", other "
                     + std::to_string(static_cast<int>(c.other)));
        // Cleared per case because trace and received read the whole journal.
        journal().clear();
        Recorder *mover = unitAt(Vector(10, 10), c.mover);
        Recorder *other = unitAt(Vector(12, 10), c.other);

        // The target box spans 11..12 and the other spans 11.5..12.5, so they overlap by half a
        // cell.
        EXPECT_EQ(world.moveObject(mover, Vector(11.5f, 10)), c.result);

        // A refused move leaves the mover where it was.
        EXPECT_EQ(mover->getPosition(), c.result == 0 ? Vector(11.5f, 10) : Vector(10, 10));
        EXPECT_EQ(other->getPosition(), Vector(12, 10));
        // The mover hears of the collision first, then the object it ran into.
        const std::vector<std::string> both = {std::to_string(mover->getId()) + " kv-collision",
                                               std::to_string(other->getId()) + " kv-collision"};
        EXPECT_EQ(trace(), c.reported ? both : std::vector<std::string>{});
        discard({mover, other});
    }
}

// The move to 11 gives a box of 10.5..11.5 by 9.5..10.5; the wall (11..12) and the grass
// (10.3..11.3 by 10..11) both overlap it, while the object at 13 starts at 12.5 and does not.
TEST_F(WorldTest, ARefusedMoveStillReachesEveryCollidingObject)
{
    Recorder *mover = unitAt(Vector(10, 10));
    const Recorder *wall = unitAt(Vector(11.5f, 10));
    const Recorder *grass = unitAt(Vector(10.8f, 10.5f), Solidness::Passable);
    unitAt(Vector(13, 10)); // beyond reach

    // The wall alone makes the move refused, yet the passable grass is still told.
    EXPECT_EQ(world.moveObject(mover, Vector(11, 10)), -1);

    EXPECT_EQ(mover->getPosition(), Vector(10, 10));
    const std::string m = std::to_string(mover->getId());
    const std::vector<std::string> expected = {m + " kv-collision", std::to_string(wall->getId()) + " kv-collision",
                                               m + " kv-collision", std::to_string(grass->getId()) + " kv-collision"};
    // One pair of events per object hit, in the order the objects were registered: the wall before
    // the grass.
    EXPECT_EQ(trace(), expected);
}

// Both objects start solid, so the move is allowed only if solidness is read again after the
// handlers have run.
TEST_F(WorldTest, AHandlerThatMakesEitherObjectNonSolidLetsTheMoveHappen)
{
    struct Case {
        const char *name;
        bool changeMover;
        Solidness becomes;
    };
    const Case cases[] = {
        {"mover becomes passable", true, Solidness::Passable},
        {"mover becomes intangible", true, Solidness::Intangible},
        {"other becomes passable", false, Solidness::Passable},
        {"other becomes intangible", false, Solidness::Intangible},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Mover box at 10.5 spans 10..11; the other spans 10.5..11.5, so the move overlaps it.
        Recorder *mover = unitAt(Vector(10, 10));
        Recorder *other = unitAt(Vector(11, 10));
        Recorder *changing = c.changeMover ? mover : other;
        const Solidness becomes = c.becomes;
        // The other object's handler runs last, so either handler's change is seen.
        other->onEvent = [changing, becomes](Recorder &, const kv::Event *event) {
            if (event->getType() == kv::COLLISION_EVENT)
                changing->setSolidness(becomes);
        };

        EXPECT_EQ(world.moveObject(mover, Vector(10.5f, 10)), 0);
        EXPECT_EQ(mover->getPosition(), Vector(10.5f, 10));
        discard({mover, other});
    }
}

// A hero struck while it moves is sent back to its start by its handler; the
// move must not then carry it to where it was going.
TEST_F(WorldTest, AHandlerThatPlacesTheMovingObjectElsewhereKeepsThatPlace)
{
    // With velocity (1, 0) the update moves the mover to 11, onto the passable object, which does
    // not block it.
    Recorder *mover = unitAt(Vector(10, 10), Solidness::Solid, Vector(1, 0));
    unitAt(Vector(11, 10), Solidness::Passable);
    mover->onEvent = [](Recorder &self, const kv::Event *event) {
        if (event->getType() == kv::COLLISION_EVENT)
            self.setPosition(Vector(50, 50));
    };
    world.update();
    EXPECT_EQ(mover->getPosition(), Vector(50, 50));
    // Exactly one collision, with the passable object; the relocation itself is not a tested move.
    EXPECT_EQ(received(mover, kv::COLLISION_EVENT), 1);

    // Without the handler, a later move must work normally from the new place.
    mover->onEvent = nullptr;
    EXPECT_EQ(world.moveObject(mover, Vector(60, 50)), 0);
    EXPECT_EQ(mover->getPosition(), Vector(60, 50));
}

// The first handler changes the list during the broadcast: it adds an object and removes the
// second.
TEST_F(WorldTest, ABroadcastReachesTheObjectsOfTheListAsItStoodBefore)
{
    Recorder *first = unitAt(Vector(10, 10));
    Recorder *second = unitAt(Vector(20, 10));
    Recorder *made = nullptr;
    first->onEvent = [&](Recorder &, const kv::Event *) {
        // The guard makes the change happen once, whichever events arrive.
        if (!made) {
            made = unitAt(Vector(30, 10));
            world.removeObject(second);
        }
    };
    world.broadcast(kv::EventStep(1));
    EXPECT_EQ(received(first, kv::STEP_EVENT), 1);
    // The second object was removed mid-broadcast but was in the list when it began, so it is
    // still told.
    EXPECT_EQ(received(second, kv::STEP_EVENT), 1);
    ASSERT_NE(made, nullptr);
    // The new object was not in the list when the broadcast began, so it is not told.
    EXPECT_EQ(received(made, kv::STEP_EVENT), 0);
}

// The wall spans 10.7..11.7; each move to 10.5 would span 10..11 and overlap it, so every frame's
// move is refused.
TEST_F(WorldTest, ASolidPushingIntoASolidWallCollidesEveryFrameWithoutMoving)
{
    const Recorder *pusher = unitAt(Vector(10, 10), Solidness::Solid, Vector(0.5f, 0));
    const Recorder *wall = unitAt(Vector(11.2f, 10));
    for (int frame = 1; frame <= 3; ++frame) {
        world.update();
        EXPECT_EQ(pusher->getPosition(), Vector(10, 10));
        // Since the journal is cumulative, one more collision per frame means the count equals the
        // frame number.
        EXPECT_EQ(received(pusher, kv::COLLISION_EVENT), frame);
        EXPECT_EQ(received(wall, kv::COLLISION_EVENT), frame);
    }
    // A refused move does not change the velocity, which is why the attempt repeats each frame.
    EXPECT_EQ(pusher->getVelocity(), Vector(0.5f, 0));
}

// The prober is intangible, and a query from it still finds others; only intangible targets are
// skipped.
TEST_F(WorldTest, CollisionQueriesFindOverlapsInListOrderExceptSelfAndIntangibles)
{
    Recorder *prober = unitAt(Vector(50, 50), Solidness::Intangible);
    const Recorder *farSolid = unitAt(Vector(60, 50));
    const Recorder *passable = unitAt(Vector(20.5f, 20.5f), Solidness::Passable);
    unitAt(Vector(20, 20), Solidness::Intangible);
    const Recorder *solid = unitAt(Vector(19, 20));
    unitAt(Vector(18.9f, 20)); // 0.1 beyond the left edge

    // The query box at (20, 20) spans 19.5..20.5. The passable (20..21) overlaps it. The solid at
    // 19 (18.5..19.5) only touches its edge, and touching counts. The one at 18.9 ends at 19.4 and
    // is missed.
    const kv::ObjectList found = world.getCollisions(prober, Vector(20, 20));
    ASSERT_EQ(found.getCount(), 2);
    EXPECT_EQ(found.at(0), passable);
    EXPECT_EQ(found.at(1), solid);
    // The query moves nothing and tells nobody.
    EXPECT_EQ(prober->getPosition(), Vector(50, 50));
    EXPECT_TRUE(journal().empty());
    // At its own place the prober finds nothing: itself is excluded and nothing else is near.
    EXPECT_EQ(world.getCollisions(prober, prober->getPosition()).getCount(), 0);
    // The query box at 59 ends at 59.5, touching the far solid's edge at 59.5, which again counts.
    EXPECT_EQ(world.getCollisions(prober, Vector(59, 50)).at(0), farSolid);
}

/// The collision rule read straight off the world's list, for comparison.
std::vector<kv::Object *> collisionsByTheRule(const kv::Object *object, Vector where)
{
    // Scans every listed object with no remembered state: each one that is not the object itself,
    // is not intangible and overlaps the box at the given place. This gives the reference answer
    // in list order.
    std::vector<kv::Object *> found;
    const Box box = kv::worldBoxAt(object, where);
    const kv::ObjectList all = WorldManager::instance().getAllObjects();
    for (int i = 0; i < all.getCount(); ++i) {
        kv::Object *other = all.at(i);
        if (other != object && other->getSolidness() != Solidness::Intangible
            && kv::boxesOverlap(box, kv::worldBoxAt(other, other->getPosition())))
            found.push_back(other);
    }
    return found;
}

// Copied into a vector so that ASSERT_EQ compares both the members and their order.
std::vector<kv::Object *> entriesOf(const kv::ObjectList &list)
{
    std::vector<kv::Object *> entries;
    for (int i = 0; i < list.getCount(); ++i)
        entries.push_back(list.at(i));
    return entries;
}

TEST_F(WorldTest, CollisionQueriesFollowEveryChangeToTheWorld)
{
    // Queries remember where objects stand between changes; a long run of
    // mixed changes, each followed by queries, shows that nothing stale is used.
    std::uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed makes the run repeat exactly; the low
    // eight bits are dropped before the modulo. below must be nonzero, and pick keeps that because
    // the list is refilled to at least ten each round.
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    const auto anyPlace = [&next] {
        // Places fall on a quarter-cell grid from 0 to 11.75. The area is small, so overlaps are
        // frequent, and the values are exact in float, so edges often touch exactly.
        return Vector(static_cast<float>(next(48)) / 4, static_cast<float>(next(48)) / 4);
    };
    const Solidness kinds[] = {Solidness::Solid, Solidness::Passable, Solidness::Intangible};
    std::vector<Recorder *> objects;
    const auto pick = [&]() { return objects[next(static_cast<std::uint32_t>(objects.size()))]; };
    const auto make = [&]() {
        Recorder *made = unitAt(anyPlace(), kinds[next(3)]);
        // Some shove whatever hits them, so handlers change places in the middle of a move.
        if (next(3) == 0)
            made->onEvent = [](Recorder &, const kv::Event *event) {
                if (event->getType() != kv::COLLISION_EVENT)
                    return;
                kv::Object *mover = static_cast<const kv::EventCollision *>(event)->getMovingObject();
                // Shoves whichever object is moving half a cell down, from inside the collision
                // delivery.
                mover->setPosition(Vector(mover->getPosition().x, mover->getPosition().y + 0.5f));
            };
        objects.push_back(made);
    };
    // The victim leaves the local list first, so pick can never return a freed object.
    // takeOutFirst covers deleting an object that is already detached.
    const auto deleteOne = [&](bool takeOutFirst) {
        Recorder *victim = pick();
        objects.erase(std::find(objects.begin(), objects.end(), victim));
        if (takeOutFirst)
            world.removeObject(victim);
        world.markForDeletion(victim);
        world.update();
    };
    for (int i = 0; i < 40; ++i)
        make();

    // Nine equally likely actions. Removed objects stay in the local list (the default case), so
    // detached objects also act as probers and get moved and changed.
    for (int round = 0; round < 600; ++round) {
        switch (next(9)) {
        case 0: pick()->setPosition(anyPlace()); break;
        case 1:
            // Widths of 0 to 2.75 and heights of 0 to 1.5, so zero-sized boxes and offset corners
            // are part of the mix.
            pick()->setBox(Box(Vector(-0.25f * static_cast<float>(next(8)), -0.5f),
                               0.25f * static_cast<float>(next(12)), 0.5f * static_cast<float>(next(4))));
            break;
        case 2: pick()->setSolidness(kinds[next(3)]); break;
        case 3: (void)world.moveObject(pick(), anyPlace()); break; // refusals are part of the churn
        case 4:
            pick()->setVelocity(Vector(static_cast<float>(next(5)) / 4 - 0.5f, static_cast<float>(next(5)) / 4 - 0.5f));
            // The update runs real movement, with collision events and shoving handlers, through
            // the changed velocity.
            world.update();
            break;
        case 5: deleteOne(false); break;
        case 6: deleteOne(true); break;
        case 7: make(); break;
        default: world.removeObject(pick()); break;
        }
        if (objects.size() < 10)
            make();
        for (const Recorder *prober : objects) {
            // Half the probes ask about the prober's own place and half ask about a random one.
            const Vector where = next(2) == 0 ? prober->getPosition() : anyPlace();
            ASSERT_EQ(entriesOf(world.getCollisions(prober, where)), collisionsByTheRule(prober, where))
                << "round " << round;
        }
    }
}

// ---------------------------------------------------------------- boundary

TEST_F(WorldTest, LeavingTheBoundaryGivesOneOutEventUntilTheObjectComesBack)
{
    // outsSoFar is the cumulative number of out events expected after the move.
    struct Step {
        Vector to;
        int outsSoFar;
    };
    // The boundary is 0..160 by 0..100; the object's box reaches half a cell each way.
    const Step steps[] = {
        {Vector(159.5f, 50), 0}, // touching the edge from inside
        {Vector(160.5f, 50), 0}, // its left edge on the boundary's edge: still inside
        {Vector(161, 50), 1},    // wholly outside
        {Vector(170, 50), 1},    // further out
        {Vector(100, 50), 1},    // coming back says nothing
        {Vector(50, -0.6f), 2},  // out over the top
    };
    // Run for a solid and an intangible object, showing that solidness plays no part in out
    // events.
    for (Solidness solidness : {Solidness::Solid, Solidness::Intangible}) {
        journal().clear();
        Recorder *object = unitAt(Vector(100, 50), solidness);
        for (const Step &step : steps) {
            // Leaving the boundary never refuses a move.
            EXPECT_EQ(world.moveObject(object, step.to), 0);
            // At 161 the box spans 160.5..161.5, wholly beyond 160. The return to 100 re-arms the
            // event, so the move to y -0.6 (box -1.1..-0.1) gives the second one.
            EXPECT_EQ(received(object, kv::OUT_EVENT), step.outsSoFar)
                << "at " << step.to.x << ", " << step.to.y << ", solidness " << static_cast<int>(solidness);
        }
        discard({object});
    }
}

TEST_F(WorldTest, MovingOutByVelocityGivesOneOutEvent)
{
    // Positions run 159, 160, 161, 162, 163; the box first leaves at 161 (third frame) and stays
    // out, so there is one event.
    const Recorder *runner = unitAt(Vector(158, 50), Solidness::Solid, Vector(1, 0));
    for (int frame = 0; frame < 5; ++frame)
        world.update();
    EXPECT_EQ(runner->getPosition(), Vector(163, 50));
    EXPECT_EQ(received(runner, kv::OUT_EVENT), 1);
}

// ---------------------------------------------------------------- movement

TEST_F(WorldTest, OnlyMovesOfMoreThanAThousandthOfACellAreMadeOrTested)
{
    // Each frame's move of 0.0005 is below the threshold and is skipped, not accumulated, so the
    // crawler never moves.
    const Recorder *crawler = unitAt(Vector(10, 10), Solidness::Solid, Vector(0.0005f, 0));
    // Box 10..11 overlaps the crawler's 9.5..10.5, so any tested move would have produced a
    // collision event.
    unitAt(Vector(10.5f, 10)); // overlapping: a tested move would report it
    const Recorder *walker = unitAt(Vector(30, 10), Solidness::Solid, Vector(0, 0.002f));
    // 0.001f is 0.00100000005: more than a thousandth, if only just.
    const Recorder *justOver = unitAt(Vector(0, 20), Solidness::Solid, Vector(0.001f, 0));
    world.update();
    EXPECT_EQ(justOver->getPosition(), Vector(0.001f, 20));
    for (int frame = 1; frame < 10; ++frame)
        world.update();
    EXPECT_EQ(crawler->getPosition(), Vector(10, 10));
    EXPECT_EQ(received(crawler, kv::COLLISION_EVENT), 0);
    // Ten steps of 0.002 give 10.02; the bound leaves room for float rounding.
    EXPECT_GT(walker->getPosition().y, 10.019f);
}

TEST_F(WorldTest, ObjectsCreatedDuringTheMovementMoveInTheSameUpdate)
{
    // Moving to 161.5, its box 161..162 is wholly outside the boundary, so it gets an out event
    // during movement.
    Recorder *leaver = unitAt(Vector(159.5f, 50), Solidness::Solid, Vector(2, 0));
    // Moving to 11 runs into the solid wall there and is refused, so the wall gets a collision
    // event.
    Recorder *mover = unitAt(Vector(10, 10), Solidness::Solid, Vector(1, 0));
    Recorder *wall = unitAt(Vector(11, 10));
    Recorder *fromOut = nullptr;
    Recorder *fromCollision = nullptr;
    leaver->onEvent = [&fromOut](Recorder &, const kv::Event *event) {
        if (event->getType() == kv::OUT_EVENT)
            fromOut = unitAt(Vector(50, 50), Solidness::Solid, Vector(1, 0));
    };
    wall->onEvent = [&fromCollision](Recorder &, const kv::Event *event) {
        // The guard keeps the wall from spawning more than once.
        if (event->getType() == kv::COLLISION_EVENT && !fromCollision)
            fromCollision = unitAt(Vector(80, 50), Solidness::Passable, Vector(0, -1));
    };

    world.update();

    ASSERT_NE(fromOut, nullptr);
    ASSERT_NE(fromCollision, nullptr);
    // Created during the movement stage, yet it has already moved one step in the same update.
    EXPECT_EQ(fromOut->getPosition(), Vector(51, 50));
    // Likewise moved by its velocity (0, -1) in the update that made it.
    EXPECT_EQ(fromCollision->getPosition(), Vector(80, 49));
    EXPECT_EQ(mover->getPosition(), Vector(10, 10));
}

// ---------------------------------------------------------------- deletion

TEST_F(WorldTest, AnObjectMarkedTwiceIsDeletedOnce)
{
    Recorder *doomed = unitAt(Vector(10, 10));
    const Recorder *survivor = unitAt(Vector(20, 10));
    const int id = doomed->getId();
    world.markForDeletion(doomed);
    world.markForDeletion(doomed);
    // Marked objects stay in the world until the update.
    EXPECT_TRUE(inWorld(doomed)); // marked objects stay until the update
    world.update();
    world.update();
    // destroyed() lists the ids of recorders as they are freed; the second update frees nothing
    // more, though the object was marked twice.
    EXPECT_EQ(destroyed(), (std::vector<int>{id}));
    EXPECT_EQ(world.getAllObjects().getCount(), 1);
    EXPECT_TRUE(inWorld(survivor));
}

// The quitter stands where the mover would arrive, so the mover would collide with it if it were
// still there.
TEST_F(WorldTest, AnObjectMarkedInItsOwnStepIsGoneBeforeTheMovement)
{
    Recorder *quitter = unitAt(Vector(11, 10));
    const Recorder *mover = unitAt(Vector(10, 10), Solidness::Solid, Vector(1, 0));
    const int quitterId = quitter->getId();
    quitter->onEvent = [](Recorder &self, const kv::Event *event) {
        if (event->getType() == kv::STEP_EVENT)
            WorldManager::instance().markForDeletion(&self);
    };

    // The frame delivers the step event and then updates. Deletion comes before movement, so the
    // quitter is freed before the mover moves.
    kv::GameManager::instance().runFrame();

    EXPECT_EQ(destroyed(), (std::vector<int>{quitterId}));
    EXPECT_EQ(mover->getPosition(), Vector(11, 10));
    EXPECT_EQ(received(mover, kv::COLLISION_EVENT), 0);
}

TEST_F(WorldTest, ObjectsMarkedByDestructorsAreDeletedInTheSameUpdate)
{
    Recorder *first = unitAt(Vector(10, 10));
    Recorder *second = unitAt(Vector(20, 10));
    Recorder *third = unitAt(Vector(30, 10));
    const Recorder *bystander = unitAt(Vector(40, 10));
    // A chain of marks, each also marking an object already deleted or being deleted.
    first->onDestroy = [second](Recorder &self) {
        WorldManager::instance().markForDeletion(second);
        WorldManager::instance().markForDeletion(&self);
    };
    // The second marks the first, which is already freed, and the third, which is new.
    second->onDestroy = [first, third](Recorder &) {
        WorldManager::instance().markForDeletion(first);
        WorldManager::instance().markForDeletion(third);
    };
    const std::vector<int> ids = {first->getId(), second->getId(), third->getId()};
    world.markForDeletion(first);

    world.update();

    // All three are freed in one update, each once, in marking order.
    EXPECT_EQ(destroyed(), ids);
    EXPECT_EQ(world.getAllObjects().getCount(), 1);
    EXPECT_TRUE(inWorld(bystander));
    // The repeated marks leave nothing for a later update.
    world.update();
    EXPECT_EQ(destroyed(), ids);
}

TEST_F(WorldTest, ObjectsMarkedDuringTheMovementAreDeletedNextUpdate)
{
    // Moves to 11 and overlaps the passable target, which does not block it.
    unitAt(Vector(10, 10), Solidness::Solid, Vector(1, 0));
    Recorder *target = unitAt(Vector(11, 10), Solidness::Passable);
    const int targetId = target->getId();
    target->onEvent = [](Recorder &self, const kv::Event *event) {
        if (event->getType() == kv::COLLISION_EVENT)
            WorldManager::instance().markForDeletion(&self);
    };
    // The target marks itself during movement, after this update's deletion stage, so it survives
    // this update.
    world.update();
    EXPECT_TRUE(destroyed().empty());
    EXPECT_TRUE(inWorld(target));
    target->onEvent = nullptr;
    // The next update's deletion stage frees it.
    world.update();
    EXPECT_EQ(destroyed(), (std::vector<int>{targetId}));
}

TEST_F(WorldTest, AnObjectTakenOutOfTheWorldIsLeftAloneUntilDeleted)
{
    Recorder *taken = unitAt(Vector(10, 10), Solidness::Solid, Vector(1, 0));
    const int takenId = taken->getId();
    const Recorder *wall = unitAt(Vector(20, 10));
    // Detaching takes the object out of the list but does not free it.
    world.removeObject(taken);
    EXPECT_FALSE(inWorld(taken));
    EXPECT_TRUE(world.isDetached(taken));
    world.removeObject(taken); // a second removal changes nothing

    world.update();
    // A detached object is not moved by its velocity.
    EXPECT_EQ(taken->getPosition(), Vector(10, 10));
    // Queries from other objects do not see it.
    EXPECT_EQ(world.getCollisions(wall, Vector(10, 10)).getCount(), 0);

    // Marking still works on a detached object and frees it at the next update, after which it is
    // no longer counted as detached.
    world.markForDeletion(taken);
    world.update();
    EXPECT_EQ(destroyed(), (std::vector<int>{takenId}));
    EXPECT_FALSE(world.isDetached(taken));
}

// ---------------------------------------------------------------- drawing

/// A view object that writes its drawing into the journal.
class RecordingView : public kv::ViewObject {
public:
    int draw() override
    {
        // Records the pass before drawing as the base view object does.
        journal().push_back({getId(), "draw"});
        return kv::ViewObject::draw();
    }
};

Recorder *drawnAt(Vector where, int altitude)
{
    Recorder *recorder = unitAt(where);
    recorder->setAltitude(altitude);
    return recorder;
}

// The trailing numbers are the object ids that the expected trace uses.
TEST_F(WorldTest, DrawingGoesByAltitudeThenRegistrationWithViewObjectsInEveryPass)
{
    drawnAt(Vector(10, 10), 3);    // 0
    drawnAt(Vector(20, 10), 0);    // 1
    auto *hud = new RecordingView; // 2
    hud->setPosition(Vector(1000, 1000));
    drawnAt(Vector(30, 10), 2);        // 3
    drawnAt(Vector(40, 10), 1);        // 4
    drawnAt(Vector(50, 10), 0);        // 5
    drawnAt(Vector(60, 10), 4);        // 6: above the passes, never drawn
    drawnAt(Vector(400, 50), 0);       // 7: outside the 320 x 96 view
    drawnAt(Vector(320.5f, 96.5f), 0); // 8: touching the view's corner
    drawnAt(Vector(10, 10), -1);       // 9: below the passes

    // One pass per altitude from 0 to 3; within a pass the order is registration order. Altitudes
    // 4 and -1 fall outside the passes. The object at 400 lies beyond the 320-wide view, while the
    // one at (320.5, 96.5) has a box from 320 that touches the view's corner and is drawn.
    world.draw();

    const std::vector<std::string> expected = {
        "1 draw", "2 draw", "5 draw", "8 draw", // altitude 0
        "2 draw", "4 draw",                     // 1
        "2 draw", "3 draw",                     // 2
        "0 draw", "2 draw",                     // 3
    };
    EXPECT_EQ(trace(), expected);
}

// A view object is drawn in each of the four passes, even at altitude 4 or far outside the view.
TEST_F(WorldTest, AViewObjectIsDrawnFourTimesAFrameWhateverItsAltitudeAndPlace)
{
    struct Case {
        int altitude;
        Vector where;
    };
    const Case cases[] = {{4, Vector(160, 1)}, {4, Vector(-50, 500)}, {2, Vector(10, 10)}, {0, Vector(1000, 0)}};
    for (const Case &c : cases) {
        journal().clear();
        auto *hud = new RecordingView;
        hud->setAltitude(c.altitude);
        hud->setPosition(c.where);
        world.draw();
        EXPECT_EQ(trace(), std::vector<std::string>(4, std::to_string(hud->getId()) + " draw"))
            << "altitude " << c.altitude << " at " << c.where.x << ", " << c.where.y;
        discard({hud});
    }
}

TEST_F(WorldTest, TheViewDecidesWhatIsDrawn)
{
    // Its box, 399.5..400.5 by 149.5..150.5, is outside the default view, which runs from the
    // origin.
    const Recorder *object = drawnAt(Vector(400, 150), 2);
    world.draw();
    EXPECT_EQ(object->drawCount, 0);
    // The view now covers 300..620 by 100..196 and contains the object.
    world.setView(Box(Vector(300, 100), 320, 96));
    world.draw();
    EXPECT_EQ(object->drawCount, 1);
}

// ---------------------------------------------------------------- stop

TEST_F(WorldTest, StopFreesEveryObjectIncludingThoseMadeMeanwhileAndThoseTakenOut)
{
    std::vector<int> expected;
    const auto track = [&expected](Recorder *recorder) {
        expected.push_back(recorder->getId());
        return recorder;
    };
    // Eight objects are tracked: a plain one, one marked but never updated, one detached, a parent
    // whose destructor makes a child that makes a grandchild, and a detached parent whose
    // destructor makes a child.
    track(unitAt(Vector(10, 10)));
    world.markForDeletion(track(unitAt(Vector(20, 10))));
    world.removeObject(track(unitAt(Vector(30, 10))));
    // Destructors that leave objects behind, as the hero leaves its end screen.
    Recorder *parent = track(unitAt(Vector(40, 10)));
    parent->onDestroy = [&track](Recorder &) {
        track(unitAt(Vector(50, 10)))->onDestroy = [&track](Recorder &) { track(unitAt(Vector(60, 10))); };
    };
    Recorder *takenParent = track(unitAt(Vector(70, 10)));
    takenParent->onDestroy = [&track](Recorder &) { track(unitAt(Vector(80, 10))); };
    world.removeObject(takenParent);

    world.stop();

    // Eight tracked ids show that every destructor ran and made its objects during stop.
    EXPECT_EQ(expected.size(), 8u);
    std::vector<int> freed = destroyed();
    // Sorted because only the set of freed objects is checked, not the order of freeing.
    std::sort(freed.begin(), freed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(freed, expected);
    EXPECT_EQ(world.getAllObjects().getCount(), 0);
    EXPECT_FALSE(world.isStarted());

    // A later update has nothing left to delete.
    (void)world.start();
    world.update();
    EXPECT_EQ(destroyed().size(), 8u);
}

// This test has no fixture, so it starts and stops the world itself.
TEST(WorldStartTest, ObjectsMadeBeforeTheStartLeaveTheWorldButAreFreedAtStop)
{
    WorldManager &world = WorldManager::instance();
    auto *early = new Recorder;
    early->setVelocity(Vector(1, 0));
    // The recorder enters the list as soon as it is constructed, before the world is started.
    ASSERT_TRUE(world.getAllObjects().contains(early));

    (void)world.start();
    // Starting the world empties its list, so the early object leaves the world without being
    // freed.
    EXPECT_EQ(world.getAllObjects().getCount(), 0);
    world.update();
    // Being out of the list, it is not moved by its velocity.
    EXPECT_EQ(early->getPosition(), Vector(0, 0));

    const int id = early->getId();
    world.stop();
    // Stop still frees it.
    EXPECT_EQ(destroyed(), (std::vector<int>{id}));
}

} // namespace
