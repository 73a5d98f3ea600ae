// Catch what falls with a paddle: A and D or the mouse move it, Q quits, three
// misses end the game. Run: ./catch [frames] (default: until the game ends).
#include "Catch.h"

#include <kv/GameManager.h>
#include <kv/LogManager.h>
#include <kv/Version.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    kv::GameManager &game = kv::GameManager::instance();
    if (game.start() != 0 || loadCatch() != 0) {
        game.stop();
        return 1;
    }
    // The start succeeds without them, but then nobody could play.
    if (!game.hasWindow() || !game.hasFont()) {
        std::fprintf(stderr, "catch: %s\n", game.hasWindow() ? "no font (kv-font.ttf)" : "no window (is DISPLAY set?)");
        game.stop();
        return 1;
    }
    kv::LogManager::instance().log("catch: kv %s\n", kv::VERSION);
    Dropper *dropper = populateCatch(frames);
    game.run();
    kv::LogManager::instance().log("catch: caught %d, missed %d in %d steps\n", dropper->caught, dropper->missed,
                                   dropper->steps);
    game.stop();
    return 0;
}
