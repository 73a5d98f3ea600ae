#ifndef KV_SFML_TEST_COMPAT_H
#define KV_SFML_TEST_COMPAT_H

// Every difference between SFML 3 and SFML 2.5/2.6 that the tests and the
// screenshot tool meet, and the engine does not: reading pictures back from a
// window, making images from pixels and writing sound files.

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Config.hpp>
#include <SFML/Graphics.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest {
namespace sfml {

#if SFML_VERSION_MAJOR >= 3

/// Writes interleaved samples of one or two channels to a sound file whose
/// format its extension names (.wav, .ogg, .flac).
inline bool writeSoundFile(const std::string &path, unsigned sampleRate, unsigned channels,
                           const std::vector<std::int16_t> &samples)
{
    const std::vector<sf::SoundChannel> map =
        channels == 1 ? std::vector<sf::SoundChannel>{sf::SoundChannel::Mono}
                      : std::vector<sf::SoundChannel>{sf::SoundChannel::FrontLeft, sf::SoundChannel::FrontRight};
    sf::OutputSoundFile file;
    if (!file.openFromFile(path, sampleRate, channels, map))
        return false;
    file.write(samples.data(), samples.size());
    return true; // the file is finished as it closes
}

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

/// Writes interleaved samples of one or two channels to a sound file whose
/// format its extension names (.wav, .ogg, .flac).
inline bool writeSoundFile(const std::string &path, unsigned sampleRate, unsigned channels,
                           const std::vector<std::int16_t> &samples)
{
    sf::OutputSoundFile file;
    if (!file.openFromFile(path, sampleRate, channels))
        return false;
    file.write(samples.data(), samples.size());
    return true; // the file is finished as it closes
}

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
