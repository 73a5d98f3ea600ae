#ifndef KV_COLOR_H
#define KV_COLOR_H

namespace kv {

/// The eight colours a cell can be drawn in. Any other value draws white.
enum class Color : int {
    Black = 0, ///< 0
    Red,       ///< 1
    Green,     ///< 2
    Yellow,    ///< 3
    Blue,      ///< 4
    Magenta,   ///< 5
    Cyan,      ///< 6
    White,     ///< 7
};

} // namespace kv

#endif
