// Sparks that drift upwards for a second and vanish when they touch a wall, in
// a scene that makes one every few frames. Run: ./spark [frames] (default 300).
#include <kv/EventCollision.h>
#include <kv/EventStep.h>
#include <kv/GameManager.h>
#include <kv/LogManager.h>
#include <kv/Object.h>
#include <kv/ResourceManager.h>
#include <kv/WorldManager.h>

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
        if (framesLeft % 10 == 0)
            (new Spark)->setPosition(kv::Vector(20 + std::rand() % 120, 50 + std::rand() % 30));
        if (--framesLeft == 0)
            kv::GameManager::instance().setFinished(true);
        return 1;
    }

private:
    int framesLeft;
};

int main(int argc, char **argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    kv::WorldManager::instance().setBoundary(kv::Box(kv::Vector(0, 0), 160, 100));
    kv::GameManager &game = kv::GameManager::instance();
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    if (frames < 1 || game.start() != 0 || resources.loadSprite("spark.txt", "spark") != 0
        || resources.loadSprite("wall.txt", "wall") != 0) {
        game.stop();
        return 1;
    }
    (new Wall)->setPosition(kv::Vector(80, 50));
    new Emitter(frames);
    game.run();
    kv::LogManager::instance().log("spark: ran %d frames\n", game.getStepCount());
    game.stop();
    return 0;
}
