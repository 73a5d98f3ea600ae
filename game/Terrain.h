#ifndef KAVRIN_TERRAIN_H
#define KAVRIN_TERRAIN_H

#include "Object.h"

#include <string>

/// Still scenery. Its meaning lies in its type: "Ground" is stood and walked
/// on, "Wall" is turned back from.
class Terrain : public kv::Object {
public:
    Terrain(const std::string &spriteLabel, const std::string &type);

    /// 1 for a collision (nothing else happens), 0 for any other event.
    int handleEvent(const kv::Event *event) override;
};

#endif
