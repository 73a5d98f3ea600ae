// Bricks, a Breakout on kv: see Bricks.h for how to play. It reads its sprites
// and font from the assets folder beside the program, wherever it is run from,
// and appends to bricks.log in the working directory. Run: ./bricks [frames] [rounds]: each
// round ends after frames steps (never, for 0: it ends when the bricks or the
// balls are gone), and a new round starts the engine afresh until rounds
// (default 3) have been played or the player quits. --record FILE records one
// round, --replay FILE [--headless] replays it: a recording starts and ends
// with the engine.
#include "Bricks.h"

#include <kv/GameManager.h>
#include <kv/LogManager.h>
#include <kv/ReplayArguments.h>
#include <kv/SystemFolders.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

/// The assets folder beside the program; relative to the working directory
/// where the system cannot tell the program's folder.
std::string assetFolder()
{
    const std::string program = kv::programFolder();
    return program.empty() ? "assets" : (std::filesystem::path(program) / "assets").string();
}

// Starts the engine for a round: 0, or -1 with a message when nobody could play.
int startRound(const kv::Settings &settings, bool firstRound)
{
    kv::GameManager &game = kv::GameManager::instance();
    if (game.start(settings) != 0)
        return -1;
    // The start succeeds without a window or a font; a game nobody sees ends,
    // unless it is a replay meant to run without a window.
    if (!settings.headless && (!game.hasWindow() || !game.hasFont())) {
        if (game.hasWindow())
            std::fprintf(stderr, "bricks: no font (bricks-font.ttf in %s)\n", settings.resourceFolder.c_str());
        else
            std::fprintf(stderr, "bricks: no window (is DISPLAY set?)\n");
        return -1;
    }
    // Sprites stay loaded from one round to the next.
    if (firstRound && loadBricks() != 0) {
        std::fprintf(stderr, "bricks: sprites missing in %s\n", settings.resourceFolder.c_str());
        return -1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    kv::Settings settings = bricksSettings(assetFolder());
    if (kv::takeReplayArguments(argc, argv, settings) != 0)
        return 1;
    const bool recorded = !settings.recordFile.empty() || !settings.replayFile.empty();
    const int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    const int rounds = recorded ? 1 : argc > 2 ? std::atoi(argv[2]) : 3;
    kv::GameManager &game = kv::GameManager::instance();
    for (int number = 1; number <= rounds; ++number) {
        if (startRound(settings, number == 1) != 0) {
            game.stop();
            return 1;
        }
        const Referee *referee = populateBricks(frames);
        game.run();
        const Round round = referee->result();
        kv::LogManager::instance().log("bricks: round %d: %d bricks hit, %d left, %d balls left in %d steps%s\n",
                                       number, round.bricksHit, round.bricksLeft, round.ballsLeft, round.steps,
                                       round.quit ? ", quit" : "");
        kv::LogManager::instance().log("bricks: frames %d ms, work %d ms, %d overran\n", game.getLastFrameMs(),
                                       game.getLastWorkMs(), game.getOverrunCount());
        game.stop(); // every object goes; the window stays for the next round
        if (!game.getReplayStatus().isGood())
            return 1; // a replay that came out otherwise than recorded
        if (round.quit)
            break;
    }
    return 0;
}
