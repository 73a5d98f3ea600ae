#ifndef KV_PNG_FILE_H
#define KV_PNG_FILE_H

#include <SFML/Graphics/Image.hpp>

#include <string>

namespace kv {

/// Writes an image to a PNG file named in UTF-8, replacing any file of that
/// name: an empty string, or why it was not written (in words that follow
/// "was not written: "). A name that does not end in ".png" is refused, as
/// the encoder would pick another format by it.
[[nodiscard]] std::string writePng(const sf::Image &image, const std::string &file);

} // namespace kv

#endif
