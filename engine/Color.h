#ifndef KV_COLOR_H
#define KV_COLOR_H

namespace kv {

/// The eight colours a cell can be drawn in. Any other value draws white.
enum class Color : int {
    Black = 0,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
};

} // namespace kv

#endif
