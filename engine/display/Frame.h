#ifndef KV_FRAME_H
#define KV_FRAME_H

#include <string>

namespace kv {

/// One picture of a sprite: width × height characters, row by row from the top.
class Frame {
public:
    /// An empty frame, 0 × 0.
    Frame() = default;
    /// A frame of width × height characters, given row by row in one string.
    Frame(int width, int height, const std::string &characters);

    /// Width in characters.
    int getWidth() const;
    /// Height in characters.
    int getHeight() const;
    /// The characters, row by row from the top, without line ends.
    const std::string &getCharacters() const;

private:
    int width = 0;
    int height = 0;
    std::string characters;
};

} // namespace kv

#endif
