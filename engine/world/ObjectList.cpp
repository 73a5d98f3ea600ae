#include "ObjectList.h"

namespace kv {

// The slots past count are never read, so they are left uninitialised.
ObjectList::ObjectList() : count(0) {}

void ObjectList::insert(Object *object)
{
    if (count < OBJECT_LIST_CAPACITY)
        items[count++] = object;
}

void ObjectList::remove(Object *object)
{
    for (int i = 0; i < count; ++i) {
        if (items[i] != object)
            continue;
        for (int j = i; j + 1 < count; ++j)
            items[j] = items[j + 1];
        --count;
        return;
    }
}

void ObjectList::clear() { count = 0; }

bool ObjectList::contains(const Object *object) const
{
    for (int i = 0; i < count; ++i)
        if (items[i] == object)
            return true;
    return false;
}

} // namespace kv
