#include "Frame.h"

namespace kv {

Frame::Frame(int newWidth, int newHeight, const std::string &newCharacters)
    : width(newWidth), height(newHeight), characters(newCharacters)
{
}

int Frame::getWidth() const { return width; }
int Frame::getHeight() const { return height; }
const std::string &Frame::getCharacters() const { return characters; }

} // namespace kv
