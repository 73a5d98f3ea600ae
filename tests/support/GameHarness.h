#ifndef KV_GAME_HARNESS_H
#define KV_GAME_HARNESS_H

#include "TestSupport.h"

#include "GameSetup.h"

#include "EventKeyboard.h"
#include "Object.h"
#include "ObjectList.h"
#include "WorldManager.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Hero;

namespace kv {
class ViewObject;
}

namespace kvtest {

/// The real game, headless, in a scratch directory that holds its run files:
/// the world boundary set as the program sets it, the game manager started
/// (no window: drawing does nothing), every resource loaded. Frames run
/// without the loop's sleep. The game manager is stopped at the end, so the
/// world deletes whatever is left.
class GameHarness {
public:
    /// The session as the command line would ask for it: recorded, replayed.
    explicit GameHarness(const SessionOptions &session = SessionOptions());
    ~GameHarness();
    GameHarness(const GameHarness &) = delete;
    GameHarness &operator=(const GameHarness &) = delete;

    /// Puts the start screen into the world, as the program does.
    void populate();

    /// The start screen, then P pressed and released over two frames:
    /// level 1 is in play afterwards.
    void startPlaying();

    /// A power bar and a hero (in that order, as the first level makes them)
    /// with the hero at where; the hero is returned.
    Hero *addHero(kv::Vector where);

    /// Runs frames: step, input, update, draw, present.
    void frame(int count = 1);

    /// Runs frames until the predicate holds (checked before each frame) or
    /// maxFrames ran: the number of frames run, or -1 if it never held.
    int frameUntil(const std::function<bool()> &done, int maxFrames);

    /// Queues a key event for the next frame's input stage.
    void press(kv::KeyCode key);
    void release(kv::KeyCode key);

    /// Presses a key for the next frame, runs frames, and queues the release
    /// for the frame after them: the key is down for that many steps.
    void hold(kv::KeyCode key, int frames);

    /// Stops the game manager (the world deletes every object); done by the
    /// destructor when a test does not.
    void stop();

    /// The log file's text so far.
    std::string log() const;

    const ScratchDir &dir() const;

private:
    ScratchDir scratch;
    bool stopped = false;
};

/// The world's objects of a type, in list order.
std::vector<kv::Object *> objectsOfType(const std::string &type);

/// The first object of a type, or null.
kv::Object *firstOfType(const std::string &type);

/// The number of objects of a type in the world.
int countOfType(const std::string &type);

/// The world's objects, in list order.
std::vector<kv::Object *> allObjects();

/// The objects of the types a level change keeps, in list order.
std::vector<kv::Object *> keptObjects();

/// The first and last columns a view object's text and border take, as it draws them.
std::pair<float, float> viewColumnsOf(const kv::ViewObject &view);

/// The label of the object's sprite, or empty when it has none.
std::string spriteLabel(const kv::Object *object);

/// The first object of a class, or null.
template <typename T>
T *findObject()
{
    for (kv::Object *object : allObjects()) {
        if (T *found = dynamic_cast<T *>(object))
            return found;
    }
    return nullptr;
}

/// Every object of a class, in list order.
template <typename T>
std::vector<T *> findObjects()
{
    std::vector<T *> found;
    for (kv::Object *object : allObjects()) {
        if (T *match = dynamic_cast<T *>(object))
            found.push_back(match);
    }
    return found;
}

/// Creates an object with new (the world owns it) and places it.
template <typename T, typename... Args>
T *spawn(kv::Vector where, Args &&...args)
{
    T *object = new T(std::forward<Args>(args)...);
    object->setPosition(where);
    return object;
}

} // namespace kvtest

#endif
