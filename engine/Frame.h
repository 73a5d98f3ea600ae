#ifndef KV_FRAME_H
#define KV_FRAME_H

#include <string>

namespace kv {

/// One picture of a sprite: width × height characters, row by row from the top.
class Frame {
public:
    Frame() = default;
    Frame(int width, int height, const std::string &characters);

    int getWidth() const;
    int getHeight() const;
    const std::string &getCharacters() const;

private:
    int width = 0;
    int height = 0;
    std::string characters;
};

} // namespace kv

#endif
