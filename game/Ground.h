#ifndef KAVRIN_GROUND_H
#define KAVRIN_GROUND_H

#include "Terrain.h"

/// The ground strip at the bottom of every level.
class Ground : public Terrain {
public:
    Ground();
};

#endif
