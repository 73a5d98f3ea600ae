// Dungeon: one screen of a roguelike on kv's text-cell toolkit (see Dungeon.h).
// Run: ./dungeon [frames] (0, the default: until the player quits);
// --screenshot FILE draws the first frame, writes it to FILE as PNG and ends;
// --tileset FILE draws every cell from a PNG tileset of code page 437;
// --record FILE records the run, --replay FILE [--headless] replays one.
#include "Dungeon.h"

#include <kv/DisplayManager.h>
#include <kv/GameManager.h>
#include <kv/LogManager.h>
#include <kv/ReplayArguments.h>
#include <kv/SystemFolders.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

/// Takes "NAME VALUE" out of the arguments into value: false when VALUE is missing.
bool takeOption(int &argc, char **argv, const char *name, std::string &value)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) {
            if (i + 1 == argc)
                return false;
            value = argv[i + 1];
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            return true;
        }
    return true;
}

/// Draws the first frame, writes it as PNG: 0, or 1 with a message.
int screenshot(const std::string &file)
{
    kv::GameManager::instance().runFrame();
    if (kv::DisplayManager::instance().saveScreenshot(file) != 0) {
        std::fprintf(stderr, "dungeon: the screenshot %s was not written (dungeon.log says why)\n", file.c_str());
        return 1;
    }
    std::printf("dungeon: wrote %s\n", file.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    kv::Settings settings = dungeon::settings(assetFolder());
    std::string shot, tileset;
    if (!takeOption(argc, argv, "--screenshot", shot) || !takeOption(argc, argv, "--tileset", tileset)) {
        std::fprintf(stderr, "dungeon: --screenshot and --tileset need a file name\n");
        return 1;
    }
    // A tileset's tiles make the cells, drawn pixel for pixel.
    if (!tileset.empty())
        settings.tilesetFile = std::filesystem::absolute(tileset).string();
    if (kv::takeReplayArguments(argc, argv, settings) != 0)
        return 1;
    dungeon::Adventure adventure;
    adventure.frames = argc > 1 ? std::atoi(argv[1]) : 0;
    kv::GameManager &game = kv::GameManager::instance();
    if (adventure.frames < 0 || game.start(settings) != 0) {
        game.stop();
        return 1;
    }
    // start() succeeds without a window or a font; a game nobody can see ends,
    // unless it is a replay meant to run without a window.
    if (!settings.headless && (!game.hasWindow() || !game.hasFont())) {
        std::fprintf(stderr, "dungeon: %s\n",
                     game.hasWindow() ? "no font (kv-font.ttf)" : "no window (is DISPLAY set?)");
        game.stop();
        return 1;
    }
    if (dungeon::loadSprites() != 0) {
        std::fprintf(stderr, "dungeon: sprites missing in %s\n", settings.resourceFolder.c_str());
        game.stop();
        return 1;
    }
    dungeon::populate(adventure);
    if (!shot.empty()) {
        const int status = screenshot(shot);
        game.stop();
        return status;
    }
    game.run();
    kv::LogManager::instance().log("dungeon: %d frames, %d HP, %d gold\n", game.getStepCount(), adventure.health,
                                   adventure.gold);
    game.stop();
    return game.getReplayStatus().isGood() ? 0 : 1; // a replay that came out otherwise fails
}
