#ifndef KV_ANIMATION_H
#define KV_ANIMATION_H

#include "Vector.h"

namespace kv {

class Sprite;

/// An object's place in a shared sprite: which frame shows next and how far
/// the slowdown has counted. A slowdown count of -1 freezes the animation.
class Animation {
public:
    /// No sprite, at frame 0.
    Animation() = default;

    /// Attaches a sprite and restarts at frame 0; the slowdown count is kept.
    void setSprite(const Sprite *sprite);
    /// The attached sprite, or null.
    const Sprite *getSprite() const;
    /// The frame shown next.
    int getIndex() const;
    /// Chooses the frame shown next.
    void setIndex(int index);
    /// Game frames the current sprite frame has been shown; -1 when frozen.
    int getSlowdownCount() const;
    /// Sets the slowdown count; -1 freezes the animation on its frame.
    void setSlowdownCount(int count);

    /// Draws the current frame at position and advances: -1 without a sprite.
    int draw(Vector position);

private:
    const Sprite *sprite = nullptr; ///< Non-owning: the resource manager's.
    int index = 0;
    int slowdownCount = 0;
};

} // namespace kv

#endif
