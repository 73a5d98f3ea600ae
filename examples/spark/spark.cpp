// Sparks that drift upwards for a second and vanish when they touch a wall, in
// a scene that makes one every few frames. Run: ./spark [frames] (default 300);
// --record FILE records the run, --replay FILE [--headless] replays one.
#include <kv/DisplayManager.h>
#include <kv/EventCollision.h>
#include <kv/EventStep.h>
#include <kv/GameManager.h>
#include <kv/LogManager.h>
#include <kv/Object.h>
#include <kv/Random.h>
#include <kv/ReplayArguments.h>
#include <kv/ResourceManager.h>
#include <kv/WorldManager.h>

#include <cstdio>
#include <cstdlib>

// A spark that drifts upwards for a second and vanishes when it touches a wall.
class Spark : public kv::Object {
public:
    Spark()
    {
        setSprite("spark");                    // a sprite file loaded under this label
        setType("Spark");                      // others recognise it by this name
        setSolidness(kv::Solidness::Passable); // collides, never blocks
        setVelocity(kv::Vector(0, -0.5f));     // cells per step; the world moves it
    }

    int handleEvent(const kv::Event *event) override
    {
        if (event->getType() == kv::STEP_EVENT && --stepsLeft == 0) {
            kv::WorldManager::instance().markForDeletion(this);
            return 1;
        }
        if (event->getType() == kv::COLLISION_EVENT) {
            const auto *hit = static_cast<const kv::EventCollision *>(event);
            const kv::Object *other = hit->getMovingObject() == this ? hit->getOtherObject() : hit->getMovingObject();
            if (other->getType() == "Wall")
                kv::WorldManager::instance().markForDeletion(this);
            return 1;
        }
        return 0;
    }

private:
    int stepsLeft = 30;
};

// A wall that sparks near it reach; its box is its sprite's size.
class Wall : public kv::Object {
public:
    Wall()
    {
        setSprite("wall");
        setType("Wall");
    }
};

// Makes a spark every ten steps and ends the game when its frames are used up.
class Emitter : public kv::Object {
public:
    explicit Emitter(int frames) : framesLeft(frames) { setSolidness(kv::Solidness::Intangible); }

    int handleEvent(const kv::Event *event) override
    {
        if (event->getType() != kv::STEP_EVENT)
            return 0;
        const kv::Box world = kv::WorldManager::instance().getBoundary();
        if (framesLeft % 10 == 0) // anywhere but the edges of the world
            (new Spark)->setPosition(
                kv::Vector(10 + kv::rand() % static_cast<int>(world.width - 20), world.height / 2 + kv::rand() % 30));
        if (--framesLeft == 0)
            kv::GameManager::instance().setFinished(true);
        return 1;
    }

private:
    int framesLeft;
};

int main(int argc, char **argv)
{
    kv::Settings settings;
    settings.gameName = "spark";
    if (kv::takeReplayArguments(argc, argv, settings) != 0)
        return 1;
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    kv::GameManager &game = kv::GameManager::instance();
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    if (frames < 1 || game.start(settings) != 0) {
        game.stop();
        return 1;
    }
    // start() succeeds without a window or a font; a game nobody can see ends,
    // unless it is a replay meant to run without a window.
    if (!settings.headless && (!game.hasWindow() || !game.hasFont())) {
        std::fprintf(stderr, "spark: %s\n", game.hasWindow() ? "no font (kv-font.ttf)" : "no window (is DISPLAY set?)");
        game.stop();
        return 1;
    }
    if (resources.loadSprite("spark.txt", "spark") != 0 || resources.loadSprite("wall.txt", "wall") != 0) {
        game.stop();
        return 1;
    }
    // The world is what the picture shows of the grid: 109 columns by 96 rows.
    const kv::DisplayManager &display = kv::DisplayManager::instance();
    kv::WorldManager::instance().setBoundary(kv::Box(kv::Vector(0, 0), static_cast<float>(display.getVisibleColumns()),
                                                     static_cast<float>(display.getVisibleRows())));
    (new Wall)->setPosition(kv::Vector(display.getVisibleColumns() / 2, 50));
    new Emitter(frames);
    game.run();
    kv::LogManager::instance().log("spark: ran %d frames\n", game.getStepCount());
    game.stop();
    return game.getReplayStatus().isGood() ? 0 : 1; // a replay that came out otherwise fails
}
