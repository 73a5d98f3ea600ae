// Writes a bitmap tileset of code page 437 (16 × 16 tiles) as a PNG, made from
// a TrueType font, for the examples and anyone trying tilesets:
//
//   kv-tileset FONT.ttf OUT.png [TILE_WIDTH TILE_HEIGHT]     (8 × 16 by default)
//
// Glyphs are rendered with FreeType, the largest size whose advance and line
// fit a tile, their baseline shared by every tile; lines, blocks and shades are
// drawn from the rectangles the engine draws them with, so that they join
// across tiles. White on black, opaque: the engine reads it as grey levels.

#include "BoxGlyphs.h"
#include "Cp437.h"
#include "SfmlCompat.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr unsigned TILES_PER_SIDE = 16;

struct Tiles {
    unsigned width = 8;
    unsigned height = 16;
};

/// Sets the largest pixel size at which the font's advance and line fit a tile.
bool fitFontToTile(FT_Face face, const Tiles &tiles)
{
    for (unsigned size = tiles.height; size > 1; --size) {
        if (FT_Set_Pixel_Sizes(face, 0, size) != 0)
            return false;
        if (FT_Load_Char(face, 'M', FT_LOAD_DEFAULT) != 0)
            return false;
        const long advance = face->glyph->advance.x >> 6;
        const long line = (face->size->metrics.ascender - face->size->metrics.descender) >> 6;
        if (advance <= static_cast<long>(tiles.width) && line <= static_cast<long>(tiles.height))
            return true;
    }
    return false;
}

void blendWhite(sf::Image &image, unsigned x, unsigned y, unsigned level)
{
    const sf::Color old = kv::sfml::pixelOf(image, x, y);
    const auto value = static_cast<std::uint8_t>(std::max<unsigned>(old.r, std::min(level, 255u)));
    kv::sfml::setPixelOf(image, x, y, sf::Color(value, value, value));
}

/// Fills the pixels whose centres lie in the rectangle, as the batch does.
void drawPieces(sf::Image &image, const kv::BoxPieces &pieces, unsigned left, unsigned top)
{
    const auto level = static_cast<unsigned>(std::lround(255.0f * pieces.opacity));
    for (int i = 0; i < pieces.count; ++i) {
        const kv::PixelRect &r = pieces.rects[i];
        for (int y = static_cast<int>(std::ceil(r.top - 0.5f)); y < static_cast<int>(std::ceil(r.bottom - 0.5f)); ++y)
            for (int x = static_cast<int>(std::ceil(r.left - 0.5f)); x < static_cast<int>(std::ceil(r.right - 0.5f));
                 ++x)
                blendWhite(image, left + static_cast<unsigned>(x), top + static_cast<unsigned>(y), level);
    }
}

void drawGlyph(sf::Image &image, FT_Face face, char32_t code, const Tiles &tiles, unsigned left, unsigned top)
{
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
        return;
    const FT_GlyphSlot glyph = face->glyph;
    const long ascender = face->size->metrics.ascender >> 6;
    const long line = (face->size->metrics.ascender - face->size->metrics.descender) >> 6;
    const long baseline = (static_cast<long>(tiles.height) - line) / 2 + ascender;
    const long originX = (static_cast<long>(tiles.width) - (glyph->advance.x >> 6)) / 2;
    const FT_Bitmap &bitmap = glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const long x = originX + glyph->bitmap_left + static_cast<long>(column);
            const long y = baseline - glyph->bitmap_top + static_cast<long>(row);
            if (x < 0 || y < 0 || x >= static_cast<long>(tiles.width) || y >= static_cast<long>(tiles.height))
                continue;
            blendWhite(image, left + static_cast<unsigned>(x), top + static_cast<unsigned>(y),
                       bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column]);
        }
}

unsigned readSide(const char *text)
{
    const long value = std::strtol(text, nullptr, 10);
    return value >= 4 && value <= 256 ? static_cast<unsigned>(value) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: kv-tileset FONT.ttf OUT.png [TILE_WIDTH TILE_HEIGHT]\n");
        return 2;
    }
    Tiles tiles;
    if (argc == 5) {
        tiles.width = readSide(argv[3]);
        tiles.height = readSide(argv[4]);
        if (tiles.width == 0 || tiles.height == 0) {
            std::fprintf(stderr, "kv-tileset: a tile is 4 to 256 pixels a side\n");
            return 2;
        }
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0
        || !fitFontToTile(face, tiles)) {
        std::fprintf(stderr, "kv-tileset: cannot use the font %s for tiles of %u x %u\n", argv[1], tiles.width,
                     tiles.height);
        return 1;
    }
    sf::Image image;
    kv::sfml::makeImage(image, TILES_PER_SIDE * tiles.width, TILES_PER_SIDE * tiles.height, sf::Color::Black);
    const kv::PixelRect box{0.0f, 0.0f, static_cast<float>(tiles.width), static_cast<float>(tiles.height)};
    for (int tile = 1; tile < kv::CP437_TILES; ++tile) {
        const char32_t code = kv::cp437CodePointOf(tile);
        const unsigned left = static_cast<unsigned>(tile) % TILES_PER_SIDE * tiles.width;
        const unsigned top = static_cast<unsigned>(tile) / TILES_PER_SIDE * tiles.height;
        kv::BoxPieces pieces;
        if (kv::boxPiecesOf(code, box, pieces))
            drawPieces(image, pieces, left, top);
        else
            drawGlyph(image, face, code, tiles, left, top);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!image.saveToFile(argv[2])) {
        std::fprintf(stderr, "kv-tileset: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
