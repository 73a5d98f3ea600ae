#include "Tileset.h"

#include "Cp437.h"
#include "LogManager.h"
#include "Path.h"
#include "SfmlCompat.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace kv {

namespace {

constexpr unsigned TILES_PER_SIDE = 16;
// Rows of white below the tiles: backgrounds sample the middle of them, far
// from any tile's edge.
constexpr unsigned WHITE_ROWS = 4;
const sf::Color WHITE(255, 255, 255, 255);

bool hasTransparency(const sf::Image &image, unsigned width, unsigned height)
{
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            if (sfml::pixelOf(image, x, y).a != 255)
                return true;
    return false;
}

/// The tiles as the batch draws them: coverage in alpha, white below the tiles.
sf::Image tilesWithWhite(const sf::Image &png, unsigned width, unsigned height)
{
    const bool greyLevels = !hasTransparency(png, width, height);
    sf::Image image;
    sfml::makeImage(image, width, height + WHITE_ROWS, WHITE);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            sf::Color pixel = sfml::pixelOf(png, x, y);
            if (greyLevels)
                pixel = sf::Color(255, 255, 255, std::max({pixel.r, pixel.g, pixel.b}));
            sfml::setPixelOf(image, x, y, pixel);
        }
    return image;
}

} // namespace

bool Tileset::load(const std::string &path, std::string &why)
{
    unload();
    std::error_code error;
    if (!std::filesystem::is_regular_file(pathOfUtf8(path), error)) {
        why = "it is not a file that can be read";
        return false;
    }
    sf::Image png;
    if (!png.loadFromFile(path)) {
        why = "it is not an image SFML can read (a PNG of 16 x 16 tiles)";
        return false;
    }
    const unsigned pngWidth = png.getSize().x;
    const unsigned pngHeight = png.getSize().y;
    if (pngWidth == 0 || pngHeight == 0 || pngWidth % TILES_PER_SIDE != 0 || pngHeight % TILES_PER_SIDE != 0) {
        why = "it is " + std::to_string(pngWidth) + " x " + std::to_string(pngHeight)
              + " pixels: a tileset is 16 x 16 tiles, so both sides must be multiples of 16";
        return false;
    }
    const unsigned largest = sf::Texture::getMaximumSize();
    if (pngWidth > largest || pngHeight + WHITE_ROWS > largest) {
        why = "it is larger than the graphics driver's largest texture (" + std::to_string(largest) + " pixels a side)";
        return false;
    }
    auto texture = std::make_unique<sf::Texture>();
    if (!texture->loadFromImage(tilesWithWhite(png, pngWidth, pngHeight))) {
        why = "the graphics driver refused its texture";
        return false;
    }
    // Pixel for pixel: a tile scaled by a whole number stays crisp.
    texture->setSmooth(false);
    tiles = std::move(texture);
    name = path;
    width = pngWidth / TILES_PER_SIDE;
    height = pngHeight / TILES_PER_SIDE;
    whiteRow = pngHeight + WHITE_ROWS / 2;
    loaded = true;
    return true;
}

void Tileset::unload()
{
    loaded = false;
    tiles.reset();
    width = height = 0;
    named.clear();
}

bool Tileset::isLoaded() const { return loaded; }

unsigned Tileset::tileWidth() const { return width; }

unsigned Tileset::tileHeight() const { return height; }

const sf::Texture &Tileset::texture() const { return *tiles; }

bool Tileset::tileOf(char32_t code, PixelRect &texels)
{
    const int tile = cp437TileOf(code);
    if (tile < 0) {
        if (named.insert(code).second)
            LogManager::instance().log("Warning: the tileset %s has no tile for U+%04X: it shows as a hollow box.\n",
                                       name.c_str(), static_cast<unsigned>(code));
        return false;
    }
    const float left = static_cast<float>(static_cast<unsigned>(tile) % TILES_PER_SIDE * width);
    const float top = static_cast<float>(static_cast<unsigned>(tile) / TILES_PER_SIDE * height);
    texels = PixelRect{left, top, left + static_cast<float>(width), top + static_cast<float>(height)};
    return true;
}

PixelRect Tileset::whiteTexels() const
{
    const float middle = static_cast<float>(whiteRow);
    return PixelRect{1.0f, middle, 1.0f, middle};
}

} // namespace kv
