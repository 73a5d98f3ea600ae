/*
 * Sets a terrain piece's sprite and type, and claims collisions without acting on them.
 */
#include "Terrain.h"

#include "EventCollision.h"

Terrain::Terrain(const std::string &spriteLabel, const std::string &type)
{
    setSprite(spriteLabel);
    setType(type);
}

int Terrain::handleEvent(const kv::Event *event) { return event->getType() == kv::COLLISION_EVENT ? 1 : 0; }
