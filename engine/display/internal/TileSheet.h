#ifndef KV_TILE_SHEET_H
#define KV_TILE_SHEET_H

#include "CoverageMap.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace kv {

/// What a tileset is, whoever draws it: a PNG of 16 × 16 tiles in the layout
/// of code page 437, each tile one cell, turned into the picture cells are
/// drawn from. A tile's pixels say how much of the foreground colour covers
/// the cell: where the PNG has any transparency, its pixels are taken as they
/// are (white drawn in the foreground colour); a PNG with none is read as grey
/// levels, white covering fully and black leaving the background. Rows of
/// white below the tiles give backgrounds and lines one picture with the tiles.
class TileSheet {
public:
    /// Why the file cannot be a tileset before it is read: empty when it is a
    /// file that can be read.
    [[nodiscard]] static std::string refusalOfFile(const std::string &path);

    /// The lines that name a tileset refused and why, for the output and the log.
    [[nodiscard]] static std::string refusalMessage(const std::string &path, const std::string &why);

    /// Takes a PNG's pixels, 4 bytes a pixel (red, green, blue, opacity), row
    /// by row: true, or false with the reason they are refused in why.
    /// largestSide is the longest side a texture may have where it is drawn.
    [[nodiscard]] bool take(const std::string &path, const std::uint8_t *rgba, unsigned width, unsigned height,
                            unsigned largestSide, std::string &why);

    /// Forgets the tileset.
    void forget();
    /// Lets go of pixels() once a texture holds them; the tiles stay known.
    void dropPixels();

    [[nodiscard]] bool isLoaded() const { return loaded; }
    /// A tile's size in pixels.
    [[nodiscard]] unsigned tileWidth() const { return width; }
    [[nodiscard]] unsigned tileHeight() const { return height; }

    /// The picture the cells are drawn from: the tiles, coverage in opacity,
    /// and the white rows below them, 4 bytes a pixel; only while loaded.
    [[nodiscard]] const std::vector<std::uint8_t> &pixels() const { return sheet; }
    [[nodiscard]] unsigned sheetWidth() const { return width * TILES_PER_SIDE; }
    [[nodiscard]] unsigned sheetHeight() const;

    /// The texels of the tile that shows the code point: false when the
    /// tileset has none, the code point named in the log the first time.
    [[nodiscard]] bool tileOf(char32_t code, PixelRect &texels);

    /// Texels of plain white, for shapes drawn in one colour.
    [[nodiscard]] PixelRect whiteTexels() const;

    /// The four one-pixel sides of the hollow box a cell without a tile shows,
    /// a sixth of the cell in from its sides.
    static void hollowBoxOf(const PixelRect &box, PixelRect sides[4]);

    static constexpr unsigned TILES_PER_SIDE = 16;

private:
    std::vector<std::uint8_t> sheet;
    std::string name;
    unsigned width = 0;
    unsigned height = 0;
    bool loaded = false;
    std::unordered_set<char32_t> named; ///< code points the log has named
};

} // namespace kv

#endif
