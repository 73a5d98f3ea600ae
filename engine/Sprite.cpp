/*
 * Stores a sprite's frames in a vector capped at its maximum count and draws one chosen frame cell
 * by cell through the display singleton, centred on a position and in the sprite's colour. Frames
 * keep the order addFrame received them in, and indexes given to draw and getFrame are positions
 * in that order. Both answer an index out of range with a failure value rather than an exception.
 */
#include "Sprite.h"

#include "DisplayManager.h"

#include <cstddef>

namespace kv {

Sprite::Sprite(int maxFrames) : maxFrameCount(maxFrames) {}

void Sprite::addFrame(const Frame &frame)
{
    // A maximum of zero or less keeps every frame out.
    if (static_cast<int>(frames.size()) < maxFrameCount)
        frames.push_back(frame);
}

int Sprite::draw(int index, Vector position) const
{
    // On a sprite with no frames getFrameCount() - 1 is −1, so every index returns −1.
    if (index < 0 || index > getFrameCount() - 1)
        return -1;
    const Frame &frame = frames[static_cast<size_t>(index)];
    const std::string &characters = frame.getCharacters();
    if (characters.empty())
        return 0;

    const int w = frame.getWidth();
    const int h = frame.getHeight();
    // Integer halves shift even sizes: width 4 drawn at x 10 covers columns 8 to 11, two cells
    // left of the centre and one right of it, while width 5 covers 8 to 12.
    const int halfWidth = w / 2;
    const int halfHeight = h / 2;
    DisplayManager &display = DisplayManager::instance();
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            // A frame built with fewer characters than its size shows only those it has.
            const std::size_t at =
                static_cast<std::size_t>(i) * static_cast<std::size_t>(w) + static_cast<std::size_t>(j);
            if (at >= characters.size())
                return 0;
            const Vector cell(static_cast<float>(j) + position.x - static_cast<float>(halfWidth),
                              static_cast<float>(i) + position.y - static_cast<float>(halfHeight));
            display.drawChar(cell, characters[at], color);
        }
    }
    return 0;
}

int Sprite::getWidth() const { return width; }
void Sprite::setWidth(int newWidth) { width = newWidth; }
int Sprite::getHeight() const { return height; }
void Sprite::setHeight(int newHeight) { height = newHeight; }
int Sprite::getFrameCount() const { return static_cast<int>(frames.size()); }
int Sprite::getMaxFrameCount() const { return maxFrameCount; }
Color Sprite::getColor() const { return color; }
void Sprite::setColor(Color newColor) { color = newColor; }
int Sprite::getSlowdown() const { return slowdown; }
void Sprite::setSlowdown(int newSlowdown) { slowdown = newSlowdown; }
std::string Sprite::getLabel() const { return label; }
void Sprite::setLabel(const std::string &newLabel) { label = newLabel; }
const Frame &Sprite::getFrame(int index) const
{
    // Faults are return values here, never exceptions: an index without a frame reads an empty one.
    static const Frame none;
    if (index < 0 || index >= getFrameCount())
        return none;
    return frames[static_cast<std::size_t>(index)];
}

} // namespace kv
