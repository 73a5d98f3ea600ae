#ifndef KV_TILESET_H
#define KV_TILESET_H

#include "CoverageMap.h"
#include "TileSheet.h"

#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <string>

namespace kv {

/// A bitmap font (see TileSheet) read by SFML and drawn pixel for pixel from
/// one texture.
class Tileset {
public:
    /// Reads the PNG: true, or false with the reason it is refused in why.
    [[nodiscard]] bool load(const std::string &path, std::string &why);

    /// Forgets the tileset.
    void unload();

    /// True once a tileset is loaded.
    [[nodiscard]] bool isLoaded() const;

    /// A tile's width in pixels.
    [[nodiscard]] unsigned tileWidth() const;
    /// A tile's height in pixels.
    [[nodiscard]] unsigned tileHeight() const;

    /// The tiles, and a block of white for backgrounds and lines; only while loaded.
    [[nodiscard]] const sf::Texture &texture() const;

    /// The texels of the tile that shows the code point: false when the
    /// tileset has none, the code point named in the log the first time.
    [[nodiscard]] bool tileOf(char32_t code, PixelRect &texels);

    /// Texels of plain white, for shapes drawn in one colour.
    [[nodiscard]] PixelRect whiteTexels() const;

private:
    /// Made only when a tileset is loaded: a texture needs the window system.
    std::unique_ptr<sf::Texture> tiles;
    TileSheet sheet;
};

} // namespace kv

#endif
