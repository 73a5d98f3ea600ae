#ifndef KV_WORLD_MANAGER_H
#define KV_WORLD_MANAGER_H

#include "Box.h"
#include "Manager.h"
#include "ObjectList.h"
#include "Settings.h"
#include "Vector.h"

#include <vector>

namespace kv {

class Event;
class Object;

/// Holds every object: deletes the marked ones, moves all by their velocity with
/// collision and boundary events, draws them layer by layer, and answers
/// collision queries.
class WorldManager : public Manager {
public:
    /// The one world manager, made on first use.
    static WorldManager &instance();
    /// Leaves the objects alone: stop() is what deletes them.
    ~WorldManager() override;

    /// Empties both lists: 0. Objects registered before are taken out of the
    /// world as removeObject() does, so stop() still frees them; a message on
    /// the standard error stream says how many. Make objects after the start.
    [[nodiscard]] int start() override;

    /// Deletes every object, also those that destructors create meanwhile.
    void stop() override;

    /// Makes the view the settings' whole grid (corner (0, 0), columns × rows),
    /// unless the game has set a view of its own. The game manager's start does this.
    void useSettings(const Settings &settings);

    /// Registers an object; nothing when the world is full. Called by Object only.
    void addObject(Object *object);

    /// Takes an object out of the world without deleting it. The world still
    /// frees it: when it is marked for deletion, or at the latest at stop().
    void removeObject(Object *object);

    /// Forgets a destroyed object wherever the world held it. Called by ~Object only.
    void forgetObject(Object *object);

    /// True for an object taken out of the world and not yet deleted.
    [[nodiscard]] bool isDetached(const Object *object) const;

    /// A copy of the list of all objects, in registration order.
    [[nodiscard]] ObjectList getAllObjects() const;

    /// Hands the event to every object of a copy of the list, in list order:
    /// objects created meanwhile miss it, objects taken out meanwhile still get it.
    void broadcast(const Event &event) const;

    /// Queues an object for deletion at the next update; marking twice is harmless.
    void markForDeletion(Object *object);

    /// Marks every object of the world for deletion: all are deleted at the
    /// next update, and until then they still receive events. Objects made
    /// after the call stay. To begin a game anew without stopping the engine.
    void markAllForDeletion();

    /// Deletes the marked objects, then moves every object.
    void update();

    /// Draws altitudes 0 to 3 in order, culled against the view; view objects in every pass.
    void draw();

    /// The objects, other than object and never intangible, that object would overlap at where.
    [[nodiscard]] ObjectList getCollisions(const Object *object, Vector where) const;

    /// Moves object to where with collisions: 0 when moved, -1 when a solid
    /// refused it or a collision handler placed the object elsewhere.
    [[nodiscard]] int moveObject(Object *object, Vector where);

    /// The world's extent: an object whose box leaves it gets an out event.
    /// Until a game sets one it is the point (0, 0), 0 × 0, so out events do
    /// not come: only an object whose box held the point (0, 0) and leaves it
    /// gets one. Neither start() (the game manager's included) nor stop()
    /// changes it: the view is set from the grid, the boundary never is.
    Box getBoundary() const;
    /// Sets the world's extent, in cells.
    void setBoundary(Box boundary);
    /// The part of the world the window shows; its corner is the screen's top-left cell.
    Box getView() const;
    /// Moves or resizes the part of the world the window shows.
    void setView(Box view);

private:
    friend class Object;

    /// Told by an object whenever its position, box or solidness changes, so
    /// collision queries stop trusting what they noted of it.
    void placementChanged() { placementsCurrent = false; }

    /// What a collision query needs of a registered object, kept side by side
    /// for all of them: a query tests every object of the world.
    struct Placement {
        Object *object; ///< Non-owning: the world's list holds it.
        Box box;        ///< the world box at the object's position
        bool tangible;
    };

    WorldManager();

    void deleteMarkedObjects();
    void deleteAllRegistered();
    void moveAllObjects();
    /// moveObject, with the index where the object probably stands in the list.
    int moveObjectAt(Object *object, Vector where, int indexHint);
    /// Sends the collision events of a move: false when a solid pair refused it.
    bool resolveCollisions(Object *object, Vector where);

    void notePlacements() const;
    static Placement placementOf(Object *object);
    /// After the world itself moved an object: notes its one new placement
    /// instead of every object's again.
    void renotePlacement(Object *object, int indexHint);

    Box boundary;
    Box view;
    bool viewChosen = false; ///< the game set the view
    ObjectList allObjects;
    ObjectList marked;
    std::vector<Object *> detached; ///< Owning: taken out, freed when marked or at stop().
    /// The placements of allObjects, in the same order, while placementsCurrent.
    mutable std::vector<Placement> placements;
    mutable bool placementsCurrent = false;
};

} // namespace kv

#endif
