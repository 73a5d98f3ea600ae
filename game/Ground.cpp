/*
 * Terrain of type Ground, the type the footing probes look for.
 */
#include "Ground.h"

Ground::Ground() : Terrain("ground", "Ground") {}
