#ifndef KV_SFML_TEST_COMPAT_H
#define KV_SFML_TEST_COMPAT_H

// Every difference between SFML 3 and SFML 2.5/2.6 that the tests and the
// screenshot tool meet, and the engine does not: reading pictures back from a
// window and making images from pixels.

#include <SFML/Config.hpp>
#include <SFML/Graphics.hpp>

#include <cstdint>

namespace kvtest {
namespace sfml {

#if SFML_VERSION_MAJOR >= 3

/// Copies what was drawn into the window's back buffer, before it is shown.
inline bool captureWindow(const sf::RenderWindow &window, sf::Image &image)
{
    sf::Texture texture;
    if (!texture.resize(window.getSize()))
        return false;
    texture.update(window);
    image = texture.copyToImage();
    return true;
}

/// An image made from rows of RGBA bytes, top row first.
inline sf::Image imageFromPixels(unsigned width, unsigned height, const std::uint8_t *rgba)
{
    return sf::Image(sf::Vector2u(width, height), rgba);
}

inline sf::Color pixelAt(const sf::Image &image, unsigned x, unsigned y) { return image.getPixel({x, y}); }

/// Gives a render texture its size: false when it cannot have one.
inline bool makeRenderTexture(sf::RenderTexture &texture, unsigned width, unsigned height)
{
    return texture.resize({width, height});
}

#else

/// Copies what was drawn into the window's back buffer, before it is shown.
inline bool captureWindow(const sf::RenderWindow &window, sf::Image &image)
{
    sf::Texture texture;
    if (!texture.create(window.getSize().x, window.getSize().y))
        return false;
    texture.update(window);
    image = texture.copyToImage();
    return true;
}

/// An image made from rows of RGBA bytes, top row first.
inline sf::Image imageFromPixels(unsigned width, unsigned height, const std::uint8_t *rgba)
{
    sf::Image image;
    image.create(width, height, rgba);
    return image;
}

inline sf::Color pixelAt(const sf::Image &image, unsigned x, unsigned y) { return image.getPixel(x, y); }

/// Gives a render texture its size: false when it cannot have one.
inline bool makeRenderTexture(sf::RenderTexture &texture, unsigned width, unsigned height)
{
    return texture.create(width, height);
}

#endif

/// The pixel at signed coordinates, for loops that count in int.
inline sf::Color pixelAt(const sf::Image &image, int x, int y)
{
    return pixelAt(image, static_cast<unsigned>(x), static_cast<unsigned>(y));
}

} // namespace sfml
} // namespace kvtest

#endif
