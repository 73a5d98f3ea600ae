#include "WorldHelpers.h"

#include "Hero.h"

#include "EventOut.h"
#include "EventStep.h"
#include "WorldManager.h"

#include <climits>

void sendToAllObjects(const kv::Event &event)
{
    const kv::ObjectList objects = kv::WorldManager::instance().getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i)
        objects.at(i)->handleEvent(&event);
}

kv::Object *lastObjectOfType(const std::string &type)
{
    const kv::ObjectList objects = kv::WorldManager::instance().getAllObjects();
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

bool objectExists(const kv::Object *object, int id)
{
    const kv::WorldManager &world = kv::WorldManager::instance();
    const bool known = world.getAllObjects().contains(object) || world.isDetached(object);
    // Only a known pointer may be read: its memory may belong to a newer object.
    return known && object->getId() == id;
}

void strikeHero(const kv::Object *moving, const kv::Object *other)
{
    const kv::Object *touched = moving->getType() == "Hero" ? moving : other;
    if (touched->getType() != "Hero")
        return;
    const auto *hero = dynamic_cast<const Hero *>(touched);
    // A hero with no lives left is about to go and is not struck again.
    if (hero && hero->getLives() > 0)
        sendToAllObjects(kv::EventOut());
}

void countDown(int &counter)
{
    if (counter > INT_MIN)
        --counter;
}

int countDownLifetime(kv::Object *object, int &lifetime, const kv::Event *event)
{
    if (event->getType() != kv::STEP_EVENT)
        return 0;
    lifetime = lifetime - 1;
    // Marked again at every later step, in case the deletion list was full.
    if (lifetime <= 0)
        kv::WorldManager::instance().markForDeletion(object);
    return 1;
}
