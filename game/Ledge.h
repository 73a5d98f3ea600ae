#ifndef KAVRIN_LEDGE_H
#define KAVRIN_LEDGE_H

#include "Terrain.h"

/// A platform; it counts as ground for everything that stands or walks on it.
class Ledge : public Terrain {
public:
    Ledge();
};

#endif
