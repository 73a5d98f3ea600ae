#ifndef KV_CP437_H
#define KV_CP437_H

namespace kv {

/// The tiles of a tileset in the layout of code page 437, 16 × 16 of them.
inline constexpr int CP437_TILES = 256;

/// The tile of code page 437 that shows the code point, or -1 when none does.
/// Tile 0, blank in that layout, shows none.
[[nodiscard]] int cp437TileOf(char32_t code);

/// The code point tile t (0 to 255) of code page 437 shows.
[[nodiscard]] char32_t cp437CodePointOf(int tile);

} // namespace kv

#endif
