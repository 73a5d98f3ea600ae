#include "ObjectRef.h"

#include "Object.h"
#include "WorldManager.h"

namespace kv {

ObjectRef::ObjectRef(Object *held) : object(held), id(held ? held->getId() : -1) {}

bool ObjectRef::isValid() const
{
    if (!object)
        return false;
    const WorldManager &world = WorldManager::instance();
    // Only a pointer the world still knows may be read: the memory of a
    // deleted object may belong to a newer one, whose id then differs.
    const bool known = world.getAllObjects().contains(object) || world.isDetached(object);
    return known && object->getId() == id;
}

Object *ObjectRef::get() const { return isValid() ? object : nullptr; }

} // namespace kv
