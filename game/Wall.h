#ifndef KAVRIN_WALL_H
#define KAVRIN_WALL_H

#include "Terrain.h"

/// A side wall that bats and moles turn back from.
class Wall : public Terrain {
public:
    Wall();
};

#endif
