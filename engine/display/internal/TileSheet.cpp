/*
 * Turns a decoded PNG of 16 × 16 tiles into the RGBA picture cells are drawn from, and says where
 * each code point's tile and a patch of plain white lie in it. take() checks the size against the
 * texture limit. It then copies the pixels, or, for a fully opaque PNG, turns brightness into
 * opacity on white, and it adds white rows below the tiles. The caller reads pixels() to make a
 * texture and may then call dropPixels(); tileOf(), whiteTexels() and the tile sizes keep working
 * from width and height alone. Missing code points collect in named until forget().
 */
#include "TileSheet.h"

#include "Cp437.h"
#include "LogManager.h"
#include "Path.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace kv {

namespace {

// Rows of white below the tiles: backgrounds sample the middle of them, far
// from any tile's edge.
constexpr unsigned WHITE_ROWS = 4;
constexpr std::size_t BYTES_PER_PIXEL = 4;
constexpr std::uint8_t FULL = 255;

// Reads only the opacity byte of each pixel. A single pixel below 255 makes the whole PNG count as
// having transparency.
bool hasTransparency(const std::uint8_t *rgba, std::size_t pixelCount)
{
    for (std::size_t i = 0; i < pixelCount; ++i)
        if (rgba[i * BYTES_PER_PIXEL + 3] != FULL)
            return true;
    return false;
}

} // namespace

std::string TileSheet::refusalOfFile(const std::string &path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(pathOfUtf8(path), error))
        return "it is not a file that can be read";
    return std::string();
}

std::string TileSheet::refusalMessage(const std::string &path, const std::string &why)
{
    return "Error! Unable to load tileset '" + path + "'.\nError: " + path + ": " + why + ".\n";
}

bool TileSheet::take(const std::string &path, const std::uint8_t *rgba, unsigned pngWidth, unsigned pngHeight,
                     unsigned largestSide, std::string &why)
{
    forget();
    // A tile's size is a side divided by 16, so a side of zero, or one that is not a multiple of
    // 16, would give empty or uneven tiles. Example: 128 x 128 pixels gives 8 x 8-pixel tiles.
    if (pngWidth == 0 || pngHeight == 0 || pngWidth % TILES_PER_SIDE != 0 || pngHeight % TILES_PER_SIDE != 0) {
        why = "it is " + std::to_string(pngWidth) + " x " + std::to_string(pngHeight)
              + " pixels: a tileset is 16 x 16 tiles, so both sides must be multiples of 16";
        return false;
    }
    // The texture is pngHeight plus the white rows high, so a 256-pixel-high PNG needs a limit of
    // at least 260.
    if (pngWidth > largestSide || pngHeight + WHITE_ROWS > largestSide) {
        why = "it is larger than the graphics driver's largest texture (" + std::to_string(largestSide)
              + " pixels a side)";
        return false;
    }
    // Counts tile pixels only; the white rows are not in rgba.
    const std::size_t tilePixels = static_cast<std::size_t>(pngWidth) * pngHeight;
    const bool greyLevels = !hasTransparency(rgba, tilePixels);
    // Every byte starts at 255. The white rows then need no more writing, and in grey-level mode
    // the colour stays white while only opacity is set below.
    sheet.assign(static_cast<std::size_t>(pngWidth) * (pngHeight + WHITE_ROWS) * BYTES_PER_PIXEL, FULL);
    for (std::size_t i = 0; i < tilePixels; ++i) {
        const std::uint8_t *from = rgba + i * BYTES_PER_PIXEL;
        std::uint8_t *to = sheet.data() + i * BYTES_PER_PIXEL;
        if (greyLevels)
            to[3] = std::max({from[0], from[1], from[2]});
        else
            std::copy(from, from + BYTES_PER_PIXEL, to);
    }
    // State is set only once every check has passed; forget() ran first, so a refused PNG leaves
    // the sheet empty.
    name = path;
    width = pngWidth / TILES_PER_SIDE;
    height = pngHeight / TILES_PER_SIDE;
    loaded = true;
    return true;
}

void TileSheet::forget()
{
    loaded = false;
    dropPixels();
    width = height = 0;
    // Clearing named lets a new tileset warn again about code points the old one lacked.
    named.clear();
}

void TileSheet::dropPixels()
{
    sheet.clear();
    // clear() alone keeps the capacity; shrink_to_fit asks for the memory back.
    sheet.shrink_to_fit();
}

unsigned TileSheet::sheetHeight() const { return height * TILES_PER_SIDE + WHITE_ROWS; }

bool TileSheet::tileOf(char32_t code, PixelRect &texels)
{
    const int tile = cp437TileOf(code);
    if (tile < 0) {
        // insert().second is true only the first time, so each missing code point is logged once
        // per loaded tileset.
        if (named.insert(code).second)
            LogManager::instance().log("Warning: the tileset %s has no tile for U+%04X: it shows as a hollow box.\n",
                                       name.c_str(), static_cast<unsigned>(code));
        return false;
    }
    // Tiles run row by row, 16 to a row. Tile 65 is in column 1, row 4, so with 8 x 8 tiles its
    // rectangle starts at (8, 32).
    const float left = static_cast<float>(static_cast<unsigned>(tile) % TILES_PER_SIDE * width);
    const float top = static_cast<float>(static_cast<unsigned>(tile) / TILES_PER_SIDE * height);
    texels = PixelRect{left, top, left + static_cast<float>(width), top + static_cast<float>(height)};
    return true;
}

PixelRect TileSheet::whiteTexels() const
{
    // The white rows start at height * 16, and adding half of them puts the point in their middle:
    // y = 130 for 8-pixel tiles.
    const float middle = static_cast<float>(height * TILES_PER_SIDE + WHITE_ROWS / 2);
    return PixelRect{1.0f, middle, 1.0f, middle};
}

void TileSheet::hollowBoxOf(const PixelRect &box, PixelRect sides[4])
{
    // Insets are whole pixels. A 12 x 16 cell gives insets of 2 and 2, so the box is 8 x 12
    // pixels.
    const float insetX = std::floor((box.right - box.left) / 6.0f);
    const float insetY = std::floor((box.bottom - box.top) / 6.0f);
    const PixelRect outer{box.left + insetX, box.top + insetY, box.right - insetX, box.bottom - insetY};
    // Top, bottom, left, then right, each one pixel thick; the corners are covered twice.
    sides[0] = PixelRect{outer.left, outer.top, outer.right, outer.top + 1.0f};
    sides[1] = PixelRect{outer.left, outer.bottom - 1.0f, outer.right, outer.bottom};
    sides[2] = PixelRect{outer.left, outer.top, outer.left + 1.0f, outer.bottom};
    sides[3] = PixelRect{outer.right - 1.0f, outer.top, outer.right, outer.bottom};
}

} // namespace kv
