#include "Explosion.h"

#include "EventStep.h"
#include "Sprite.h"
#include "WorldManager.h"

Explosion::Explosion()
{
    if (setSprite("explosion") == 0)
        lifetime = getAnimation().getSprite()->getFrameCount();
    setType("Explosion");
    setSolidness(kv::Solidness::Intangible);
}

int Explosion::getLifetime() const { return lifetime; }

int Explosion::handleEvent(const kv::Event *event)
{
    if (event->getType() != kv::STEP_EVENT)
        return 0;
    lifetime = lifetime - 1;
    if (lifetime <= 0)
        kv::WorldManager::instance().markForDeletion(this);
    return 1;
}
