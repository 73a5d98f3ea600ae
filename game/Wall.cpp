/*
 * Makes a wall: terrain drawn with the wall sprite, typed Wall.
 */
#include "Wall.h"

Wall::Wall() : Terrain("wall", "Wall") {}
