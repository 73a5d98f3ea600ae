/*
 * A falling drop reports exactly one outcome: touching the paddle plays the catch sound and counts
 * as Caught, and leaving the world counts as Missed.
 */
#include "Drop.h"

#include <kv/EventCollision.h>
#include <kv/EventOut.h>
#include <kv/EventView.h>
#include <kv/ResourceManager.h>
#include <kv/Sound.h>
#include <kv/WorldManager.h>

Drop::Drop(float x)
{
    setSprite("drop");
    setType("Drop");
    setSolidness(kv::Solidness::Passable);
    setPosition(kv::Vector(x, 2));
    // Falls straight down from row 2 at one row per step.
    setVelocity(kv::Vector(0, 1));
}

int Drop::handleEvent(const kv::Event *event)
{
    if (event->getType() == kv::COLLISION_EVENT) {
        const auto *hit = static_cast<const kv::EventCollision *>(event);
        const kv::Object *other = hit->getMovingObject() == this ? hit->getOtherObject() : hit->getMovingObject();
        // Touching anything other than the paddle is ignored.
        if (other->getType() != "Paddle")
            return 0;
        // A missing sound is skipped, and the catch still counts.
        if (kv::Sound *sound = kv::ResourceManager::instance().getSound("catch"))
            sound->play();
        finish("Caught");
        return 1;
    }
    if (event->getType() == kv::OUT_EVENT) {
        finish("Missed");
        return 1;
    }
    return 0;
}

void Drop::finish(const char *outcome)
{
    // Once only: the paddle may touch the drop again before the world deletes it.
    if (getSolidness() == kv::Solidness::Intangible)
        return;
    setSolidness(kv::Solidness::Intangible);
    kv::WorldManager::instance().markForDeletion(this);
    kv::WorldManager::instance().broadcast(kv::EventView(outcome, 1));
}
