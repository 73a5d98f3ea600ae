/*
 * Shared world queries and step counters: they search the world's object list, test collision
 * partners and probe results by type, and count lifetimes down until deletion.
 */
#include "WorldHelpers.h"

#include "EventStep.h"
#include "WorldManager.h"

#include <climits>

kv::Object *lastObjectOfType(const std::string &type)
{
    const kv::ObjectList objects = kv::WorldManager::instance().getAllObjects();
    // Searching backward means the match listed last, usually the one created last, is returned.
    for (int i = objects.getCount() - 1; i >= 0; --i) {
        if (objects.at(i)->getType() == type)
            return objects.at(i);
    }
    return nullptr;
}

bool firstIsOfType(const kv::ObjectList &objects, const std::string &type)
{
    return !objects.isEmpty() && objects.at(0)->getType() == type;
}

bool eitherIsOfType(const kv::Object *a, const kv::Object *b, const std::string &type)
{
    return a->getType() == type || b->getType() == type;
}

void countDown(int &counter)
{
    if (counter > INT_MIN)
        --counter;
}

int countDownLifetime(kv::Object *object, int &lifetime, const kv::Event *event)
{
    // Other events leave the lifetime untouched and are not claimed.
    if (event->getType() != kv::STEP_EVENT)
        return 0;
    // Lifetimes keep falling below zero, so an object that is used up is marked again on each
    // later step.
    lifetime = lifetime - 1;
    // Marked again at every later step, in case the deletion list was full.
    if (lifetime <= 0)
        kv::WorldManager::instance().markForDeletion(object);
    return 1;
}
