/*
 * Keeps the dungeon's fixed plan as cell rectangles and the colour arithmetic the screen draws
 * with. isFloor tests a cell against the rooms' interiors and the corridors, while torchlight and
 * healthColour both come down to mix, which blends each channel in a straight line.
 */
#include "Map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace dungeon {

// STONE pairs with ROOMS by index, so all three tables must keep four entries in the same order.
const kv::CellRect ROOMS[4] = {{2, 2, 22, 9}, {30, 1, 28, 11}, {6, 14, 24, 9}, {36, 15, 22, 8}};
const kv::CellRect CORRIDORS[4] = {{23, 6, 8, 1}, {12, 10, 1, 5}, {45, 11, 1, 5}, {29, 18, 8, 1}};
const kv::Rgb STONE[4] = {{150, 140, 120}, {120, 150, 170}, {170, 120, 150}, {130, 170, 120}};

namespace {

bool inside(const kv::CellRect &box, int x, int y)
{
    // The box is half-open: room {2, 2, 22, 9} covers columns 2 to 23 and rows 2 to 10.
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t)
{
    // The clamp keeps the result between the two ends, so it always fits a byte; mix(200, 230,
    // 0.5) gives 215.
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * std::clamp(t, 0.0f, 1.0f)));
}

} // namespace

bool isFloor(int x, int y)
{
    // Shrinking each room by one cell on every side leaves out its walls: room {2, 2, 22, 9} gives
    // floor in columns 3 to 22 and rows 3 to 9.
    for (const kv::CellRect &room : ROOMS)
        if (inside(kv::CellRect{room.x + 1, room.y + 1, room.width - 2, room.height - 2}, x, y))
            return true;
    return std::any_of(std::begin(CORRIDORS), std::end(CORRIDORS),
                       [&](const kv::CellRect &corridor) { return inside(corridor, x, y); });
}

kv::Rgb mix(kv::Rgb from, kv::Rgb to, float t)
{
    return kv::Rgb(mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t));
}

kv::Rgb torchlight(kv::Vector torch, int x, int y, int flicker)
{
    // Cells are twice as tall as wide, so a row counts double.
    const float dx = static_cast<float>(x) - torch.x, dy = 2.0f * (static_cast<float>(y) - torch.y);
    // With flicker 0, a cell 7 columns away on the torch's row gets light 0.5, halfway to warm;
    // from 14 cells out, light is 0 or less and the clamp in mix leaves it dark.
    const float light = 1.0f - std::sqrt(dx * dx + dy * dy) / (14.0f + static_cast<float>(flicker));
    return mix(kv::Rgb(18, 16, 24), kv::Rgb(120, 84, 40), light);
}

kv::Rgb healthColour(float share)
{
    // A share of 0.25 lands halfway from red to yellow, and 0.75 halfway from yellow to green.
    return share < 0.5f ? mix(kv::Rgb(200, 30, 30), kv::Rgb(230, 200, 40), share * 2)
                        : mix(kv::Rgb(230, 200, 40), kv::Rgb(40, 200, 60), share * 2 - 1);
}

} // namespace dungeon
