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
    if (slowdownCount == -1)
        return 0;
    // Counted in a wider type so a count set near the int limit cannot overflow.
    const long long counted = static_cast<long long>(slowdownCount) + 1;
    if (counted >= sprite->getSlowdown()) {
        index = static_cast<long long>(shown) + 1 < sprite->getFrameCount() ? shown + 1 : 0;
        slowdownCount = 0;
    } else {
        slowdownCount = static_cast<int>(counted);
    }
    return 0;
}

} // namespace kv
