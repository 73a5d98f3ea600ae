/*
 * Makes a ledge: terrain drawn with the ledge sprite, typed Ground.
 */
#include "Ledge.h"

Ledge::Ledge() : Terrain("ledge", "Ground") {}
