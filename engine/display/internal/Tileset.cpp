/*
 * Loads a tileset PNG through SFML, hands its pixels to a TileSheet to check and convert, and
 * uploads the converted sheet as one texture. After the upload the sheet's pixels are dropped. The
 * sheet then answers tile lookups, sizes and white texels, while tiles holds the texture.
 */
#include "Tileset.h"

#include "SfmlCompat.h"

#include <SFML/Graphics/Image.hpp>

#include <utility>

namespace kv {

namespace {

/// The sheet's pixels as an image a texture is made from.
sf::Image imageOf(const TileSheet &sheet)
{
    sf::Image image;
    const unsigned width = sheet.sheetWidth();
    const unsigned height = sheet.sheetHeight();
    sfml::makeImage(image, width, height, sf::Color::White);
    const std::uint8_t *pixel = sheet.pixels().data();
    // The buffer holds sheetWidth() x sheetHeight() pixels, 4 bytes each, row by row, so one
    // pointer walks it in step with x and y.
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x, pixel += 4)
            sfml::setPixelOf(image, x, y, sf::Color(pixel[0], pixel[1], pixel[2], pixel[3]));
    return image;
}

} // namespace

bool Tileset::load(const std::string &path, std::string &why)
{
    // Unloading first means any refusal below leaves nothing loaded.
    unload();
    why = TileSheet::refusalOfFile(path);
    if (!why.empty())
        return false;
    sf::Image png;
    if (!png.loadFromFile(path)) {
        why = "it is not an image SFML can read (a PNG of 16 x 16 tiles)";
        return false;
    }
    // The driver's maximum texture size is the limit take() checks; when it refuses, take() has
    // already filled why.
    if (!sheet.take(path, png.getPixelsPtr(), png.getSize().x, png.getSize().y, sf::Texture::getMaximumSize(), why))
        return false;
    auto texture = std::make_unique<sf::Texture>();
    if (!texture->loadFromImage(imageOf(sheet))) {
        // The sheet was taken, so it is forgotten here; sheet and texture are then loaded together
        // or not at all.
        sheet.forget();
        why = "the graphics driver refused its texture";
        return false;
    }
    // The texture now holds the pixels; the sheet keeps only its tile sizes.
    sheet.dropPixels();
    // Pixel for pixel: a tile scaled by a whole number stays crisp.
    texture->setSmooth(false);
    // tiles is set only on success. texture() dereferences it, so call texture() only while
    // isLoaded().
    tiles = std::move(texture);
    return true;
}

void Tileset::unload()
{
    tiles.reset();
    sheet.forget();
}

bool Tileset::isLoaded() const { return sheet.isLoaded() && tiles != nullptr; }

unsigned Tileset::tileWidth() const { return sheet.tileWidth(); }

unsigned Tileset::tileHeight() const { return sheet.tileHeight(); }

const sf::Texture &Tileset::texture() const { return *tiles; }

bool Tileset::tileOf(char32_t code, PixelRect &texels) { return sheet.tileOf(code, texels); }

PixelRect Tileset::whiteTexels() const { return sheet.whiteTexels(); }

} // namespace kv
