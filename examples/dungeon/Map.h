#ifndef DUNGEON_MAP_H
#define DUNGEON_MAP_H

// The dungeon's plan and its colours.

#include <kv/Console.h>
#include <kv/Vector.h>

namespace dungeon {

constexpr int COLUMNS = 96;
constexpr int ROWS = 30;
constexpr int MAP_WIDTH = 62; // the hero's panel and the log take the columns to its right

// The rooms, walls included, and the corridors between them.
extern const kv::CellRect ROOMS[4];
extern const kv::CellRect CORRIDORS[4];
// Each room's walls.
extern const kv::Rgb STONE[4];

inline constexpr kv::Rgb PARCHMENT(230, 220, 190);
inline constexpr kv::Rgb GOLD(255, 200, 60);

// True for a cell the hero may stand on: inside a room's walls, or in a corridor.
bool isFloor(int x, int y);

// The colour a share t (0 to 1) of the way from one colour to another.
kv::Rgb mix(kv::Rgb from, kv::Rgb to, float t);

// The torch's warm light on a floor, fading with distance; flicker (0 to 2)
// stretches its reach.
kv::Rgb torchlight(kv::Vector torch, int x, int y, int flicker);

// Red when low, yellow halfway, green when full, for a share from 0 to 1.
kv::Rgb healthColour(float share);

} // namespace dungeon

#endif
