#include "StartChecks.h"

#include "DisplayManager.h"
#include "ResourceManager.h"

#include <cstdio>

namespace {

struct EssentialSprite {
    const char *label;
    const char *file;
};

// Without any of these the game starts but can never be won: the objects
// built of them stay invisible and without a box of their own.
const EssentialSprite ESSENTIAL_SPRITES[] = {
    {"checkpoint", "checkpoint.txt"}, {"ledge", "ledge.txt"}, {"bat", "bat.txt"}, {"wall", "wall.txt"},
    {"ground", "ground.txt"},
};

} // namespace

int checkWindowOpened()
{
    if (DisplayManager::instance().getWindow())
        return 0;
    std::fputs("Error: Kavrin cannot open its window (is DISPLAY set to a running X server?); it ends here.\n", stderr);
    return -1;
}

int checkEssentialSprites()
{
    int result = 0;
    for (const EssentialSprite &sprite : ESSENTIAL_SPRITES) {
        if (kv::ResourceManager::instance().getSprite(sprite.label))
            continue;
        std::fprintf(stderr, "Error: Kavrin cannot be played without the sprite file %s\n", sprite.file);
        result = -1;
    }
    return result;
}
