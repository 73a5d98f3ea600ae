/*
 * An explosion lives one step per sprite frame, so a 6-frame sprite lasts 6 steps. A sprite that
 * fails to load leaves the lifetime at 0.
 */
#include "Explosion.h"

#include "WorldHelpers.h"

#include "Sprite.h"

Explosion::Explosion()
{
    if (setSprite("explosion") == 0)
        lifetime = getAnimation().getSprite()->getFrameCount();
    setType("Explosion");
    setSolidness(kv::Solidness::Intangible);
}

int Explosion::getLifetime() const { return lifetime; }

int Explosion::handleEvent(const kv::Event *event) { return countDownLifetime(this, lifetime, event); }
