/*
 * Steps through a sprite's frames. Each draw shows the current frame, then counts the call, and
 * once the count reaches the sprite's slowdown it moves to the next frame, going back to frame 0
 * after the last.
 */
#include "Animation.h"

#include "Sprite.h"

namespace kv {

void Animation::setSprite(const Sprite *newSprite)
{
    sprite = newSprite;
    index = 0;
}

const Sprite *Animation::getSprite() const { return sprite; }
int Animation::getIndex() const { return index; }
void Animation::setIndex(int newIndex) { index = newIndex; }
int Animation::getSlowdownCount() const { return slowdownCount; }
void Animation::setSlowdownCount(int count) { slowdownCount = count; }

int Animation::draw(Vector position)
{
    if (!sprite)
        return -1;
    const int shown = index;
    // Drawn or not (there may be no window yet), the animation still advances.
    sprite->draw(shown, position);
    // A slowdown count of -1 freezes the animation on its current frame.
    if (slowdownCount == -1)
        return 0;
    // With a slowdown of 3, the index moves on every third draw. Setting a new sprite puts the
    // index back to 0 but keeps the count.
    if (++slowdownCount >= sprite->getSlowdown()) {
        index = shown + 1 < sprite->getFrameCount() ? shown + 1 : 0;
        slowdownCount = 0;
    }
    return 0;
}

} // namespace kv
