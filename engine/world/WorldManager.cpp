#include "WorldManager.h"

#include "DisplayManager.h"
#include "EventCollision.h"
#include "EventOut.h"
#include "LogManager.h"
#include "Object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kv {

namespace {
// Compared in double: 0.001f is 0.00100000005, so a velocity of exactly 0.001f
// would not count as a move if the comparison were made in float.
constexpr double MOVE_THRESHOLD = 0.001;
constexpr int DRAWN_ALTITUDES = 4;
bool movesBeyondThreshold(Vector from, Vector to)
{
    return std::fabs(static_cast<double>(to.x) - from.x) > MOVE_THRESHOLD
           || std::fabs(static_cast<double>(to.y) - from.y) > MOVE_THRESHOLD;
}
} // namespace

WorldManager &WorldManager::instance()
{
    static WorldManager manager;
    return manager;
}

WorldManager::WorldManager()
{
    setType("WorldManager");
    const DisplayManager &display = DisplayManager::instance();
    view = Box(Vector(0, 0), static_cast<float>(display.getColumns()), static_cast<float>(display.getRows()));
}

WorldManager::~WorldManager() = default;

void WorldManager::useSettings(const Settings &settings)
{
    if (!viewChosen)
        view = Box(Vector(0, 0), static_cast<float>(settings.columns), static_cast<float>(settings.rows));
}

int WorldManager::start()
{
    // Objects made before the start leave the world but are still freed at stop().
    if (!allObjects.isEmpty()) {
        std::fprintf(stderr, "Warning: %d object(s) made before the world started are left out of it.\n",
                     allObjects.getCount());
        std::fflush(stderr);
    }
    for (int i = 0; i < allObjects.getCount(); ++i)
        detached.push_back(allObjects.at(i));
    allObjects.clear();
    marked.clear();
    placementChanged();
    return Manager::start();
}

void WorldManager::stop()
{
    // Destructors may create objects (the hero leaves a game-over screen and
    // explosions behind, an arrow an explosion), so go on until nothing is left.
    while (!allObjects.isEmpty() || !detached.empty()) {
        deleteAllRegistered();
        // Objects taken out of the world but never deleted are still ours to free.
        while (!detached.empty())
            delete detached.back();
    }
    marked.clear();
    Manager::stop();
}

void WorldManager::deleteAllRegistered()
{
    const ObjectList snapshot = allObjects;
    for (int i = 0; i < snapshot.getCount(); ++i) {
        Object *object = snapshot.at(i);
        if (object && allObjects.contains(object))
            delete object;
    }
}

void WorldManager::addObject(Object *object)
{
    if (allObjects.isFull()) {
        // The object still belongs to the world: it is freed when marked, or at the latest at stop().
        LogManager::instance().log("World full (%d objects): object %d is left out of the world.\n",
                                   OBJECT_LIST_CAPACITY, object->getId());
        detached.push_back(object);
        return;
    }
    allObjects.insert(object);
    placementChanged();
}

void WorldManager::removeObject(Object *object)
{
    if (!allObjects.contains(object))
        return;
    allObjects.remove(object);
    placementChanged();
    detached.push_back(object);
}

void WorldManager::forgetObject(Object *object)
{
    allObjects.remove(object);
    placementChanged();
    detached.erase(std::remove(detached.begin(), detached.end(), object), detached.end());
}

bool WorldManager::isDetached(const Object *object) const
{
    return std::find(detached.begin(), detached.end(), object) != detached.end();
}

ObjectList WorldManager::getAllObjects() const { return allObjects; }

void WorldManager::broadcast(const Event &event) const
{
    // A copy: handlers create, remove and delete objects while it runs.
    const ObjectList objects = allObjects;
    for (int i = 0; i < objects.getCount(); ++i)
        objects.at(i)->handleEvent(&event);
}

void WorldManager::markForDeletion(Object *object)
{
    if (!marked.contains(object))
        marked.insert(object);
}

void WorldManager::markAllForDeletion()
{
    for (int i = 0; i < allObjects.getCount(); ++i)
        markForDeletion(allObjects.at(i));
}

void WorldManager::update()
{
    deleteMarkedObjects();
    moveAllObjects();
}

void WorldManager::deleteMarkedObjects()
{
    // The count is read anew each time: destructors may mark more objects.
    for (int i = 0; i < marked.getCount(); ++i) {
        Object *object = marked.at(i);
        if (object)
            delete object;
    }
    marked.clear();
}

void WorldManager::moveAllObjects()
{
    // Objects created by handlers during the loop are appended and moved too.
    for (int i = 0; i < allObjects.getCount(); ++i) {
        Object *object = allObjects.at(i);
        const Vector position = object->getPosition();
        const Vector next(object->getDirection().x * object->getSpeed() + position.x,
                          object->getDirection().y * object->getSpeed() + position.y);
        if (movesBeyondThreshold(position, next))
            moveObjectAt(object, next, i);
    }
}

WorldManager::Placement WorldManager::placementOf(Object *object)
{
    return Placement{object, worldBoxAt(object, object->getPosition()),
                     object->getSolidness() != Solidness::Intangible};
}

void WorldManager::notePlacements() const
{
    placements.clear();
    placements.reserve(OBJECT_LIST_CAPACITY);
    for (int i = 0; i < allObjects.getCount(); ++i)
        placements.push_back(placementOf(allObjects.at(i)));
    placementsCurrent = true;
}

void WorldManager::renotePlacement(Object *object, int indexHint)
{
    const int count = static_cast<int>(placements.size());
    int index = indexHint;
    if (index < 0 || index >= count || placements[static_cast<size_t>(index)].object != object) {
        index = 0;
        while (index < count && placements[static_cast<size_t>(index)].object != object)
            ++index;
    }
    // An object outside the world changes nothing that a query reads.
    if (index < count)
        placements[static_cast<size_t>(index)] = placementOf(object);
    placementsCurrent = true;
}

ObjectList WorldManager::getCollisions(const Object *object, Vector where) const
{
    ObjectList found;
    const Box box = worldBoxAt(object, where);
    if (!placementsCurrent)
        notePlacements();
    const int count = allObjects.getCount();
    for (int i = 0; i < count && !found.isFull(); ++i) {
        const Placement &other = placements[static_cast<size_t>(i)];
        if (other.object == object || !other.tangible)
            continue;
        if (boxesOverlap(box, other.box))
            found.insert(other.object);
    }
    return found;
}

bool WorldManager::resolveCollisions(Object *object, Vector where)
{
    const ObjectList colliding = getCollisions(object, where);
    bool allowed = true;
    for (int i = 0; i < colliding.getCount(); ++i) {
        Object *other = colliding.at(i);
        EventCollision event(object, other, where);
        object->handleEvent(&event);
        other->handleEvent(&event);
        // Read after both handlers: either may have changed its solidness.
        if (object->getSolidness() == Solidness::Solid && other->getSolidness() == Solidness::Solid)
            allowed = false;
    }
    return allowed;
}

int WorldManager::moveObject(Object *object, Vector where) { return moveObjectAt(object, where, -1); }

int WorldManager::moveObjectAt(Object *object, Vector where, int indexHint)
{
    const Vector before = object->getPosition();
    if (object->getSolidness() != Solidness::Intangible && !resolveCollisions(object, where))
        return -1;
    // A collision handler that placed the object itself (a hero sent back to
    // its start on losing a life) has the last word: the move is dropped.
    if (object->getPosition() != before)
        return -1;

    const Box oldBox = worldBoxAt(object, object->getPosition());
    const bool placementsWereCurrent = placementsCurrent;
    object->setPosition(where);
    if (placementsWereCurrent)
        renotePlacement(object, indexHint);
    const Box newBox = worldBoxAt(object, where);
    if (boxesOverlap(oldBox, boundary) && !boxesOverlap(newBox, boundary)) {
        EventOut event;
        object->handleEvent(&event);
    }
    return 0;
}

void WorldManager::draw()
{
    for (int altitude = 0; altitude < DRAWN_ALTITUDES; ++altitude) {
        for (int i = 0; i < allObjects.getCount(); ++i) {
            Object *object = allObjects.at(i);
            const bool inLayerAndView =
                object->getAltitude() == altitude && boxesOverlap(worldBoxAt(object, object->getPosition()), view);
            if (inLayerAndView || object->isOnScreen())
                object->draw();
        }
    }
}

Box WorldManager::getBoundary() const { return boundary; }
void WorldManager::setBoundary(Box newBoundary) { boundary = newBoundary; }
Box WorldManager::getView() const { return view; }
void WorldManager::setView(Box newView)
{
    viewChosen = true;
    view = newView;
    DisplayManager::instance().setViewCorner(view.corner);
}

} // namespace kv
