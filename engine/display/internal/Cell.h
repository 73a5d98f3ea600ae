#ifndef KV_CELL_H
#define KV_CELL_H

#include <cstdint>

namespace kv {

/// A queued cell: everything its pixels depend on, and nothing else, so that
/// two frames paint the same picture when their cells are equal bytes.
struct Cell {
    float x, y; ///< grid position, view corner taken off
    float scale;
    std::uint32_t look; ///< the character's byte and the colour's index
};

} // namespace kv

#endif
