// Catch what falls with a paddle: A and D or the mouse move it, Q quits, three
// misses end the game. Run: ./catch [frames] (default: until the game ends);
// --record FILE records the session, --replay FILE [--headless] replays one.
#include "Catch.h"

#include <kv/GameManager.h>
#include <kv/LogManager.h>
#include <kv/ReplayArguments.h>
#include <kv/Version.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    kv::Settings settings;
    settings.gameName = "catch";
    if (kv::takeReplayArguments(argc, argv, settings) != 0)
        return 1;
    const int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    kv::GameManager &game = kv::GameManager::instance();
    if (game.start(settings) != 0 || loadCatch() != 0) {
        game.stop();
        return 1;
    }
    // The start succeeds without them, but then nobody could play; a replay
    // without a window is watched by nobody.
    if (!settings.headless && (!game.hasWindow() || !game.hasFont())) {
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
    // A replay that came out otherwise than recorded fails.
    return game.getReplayStatus().isGood() ? 0 : 1;
}
