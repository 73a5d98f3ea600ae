#ifndef KV_SPRITE_H
#define KV_SPRITE_H

#include "Color.h"
#include "Frame.h"
#include "Vector.h"

#include <string>
#include <vector>

namespace kv {

/// A picture of one or more equal-sized frames in one colour, shown for
/// slowdown game frames each. Owned by the resource manager and shared.
class Sprite {
public:
    /// A sprite for at most maxFrameCount frames, with none yet.
    explicit Sprite(int maxFrameCount);

    Sprite(const Sprite &) = delete;
    Sprite &operator=(const Sprite &) = delete;

    /// Stores a copy of the frame in the next slot; ignored once the sprite is full.
    void addFrame(const Frame &frame);

    /// Draws frame index centred on position: 0, or -1 for an index out of range.
    int draw(int index, Vector position) const;

    int getWidth() const;
    void setWidth(int width);
    int getHeight() const;
    void setHeight(int height);
    int getFrameCount() const;
    int getMaxFrameCount() const;
    Color getColor() const;
    void setColor(Color color);
    int getSlowdown() const;
    void setSlowdown(int slowdown);
    std::string getLabel() const;
    void setLabel(const std::string &label);
    /// The frame at index; an empty frame when there is none.
    const Frame &getFrame(int index) const;

private:
    int width = 0;
    int height = 0;
    int maxFrameCount;
    Color color = Color::White;
    int slowdown = 0;
    // Grows as frames arrive, so a sprite never holds room for frames it lacks.
    std::vector<Frame> frames;
    std::string label;
};

} // namespace kv

#endif
