#include "GameSetup.h"

#include "GameStart.h"

#include "DisplayManager.h"
#include "GameManager.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "Settings.h"
#include "SystemFolders.h"
#include "WorldManager.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

enum class Kind { Sprite, Sound, Music };

// Without an essential sprite the game would start but could never be won: the
// objects built of it stay invisible and without a box of their own.
enum class Need { Optional, Essential };

struct Resource {
    Kind kind;
    const char *label;
    const char *file;
    Need need = Need::Optional;
};

// Labels and file names differ in places ("win1" is "win.txt"); both are exact.
const Resource RESOURCES[] = {
    {Kind::Sprite, "skeleton", "skeleton.txt"},
    {Kind::Sprite, "mole-right", "mole-right.txt"},
    {Kind::Sprite, "background", "background.txt"},
    {Kind::Sprite, "hero-extend", "hero-extend.txt"},
    {Kind::Sprite, "win1", "win.txt"},
    {Kind::Sprite, "mole", "mole.txt"},
    {Kind::Sprite, "arrow", "arrow.txt"},
    {Kind::Sprite, "hero-crouch", "hero-crouch.txt"},
    {Kind::Sprite, "hero-squat", "hero-squat.txt"},
    {Kind::Sprite, "bar", "bar.txt"},
    {Kind::Sprite, "barPower", "barPower.txt"},
    {Kind::Sprite, "checkpoint", "checkpoint.txt", Need::Essential},
    {Kind::Sprite, "ledge", "ledge.txt", Need::Essential},
    {Kind::Sprite, "wall", "wall.txt", Need::Essential},
    {Kind::Sprite, "saucer", "saucer-spr.txt"},
    {Kind::Sprite, "bat", "bat.txt", Need::Essential},
    {Kind::Sprite, "ground", "ground.txt", Need::Essential},
    {Kind::Sprite, "hero", "hero.txt"},
    {Kind::Sprite, "bullet", "bullet-spr.txt"},
    {Kind::Sprite, "explosion", "explosion-spr.txt"},
    {Kind::Sprite, "gamestart", "gamestart-spr.txt"},
    {Kind::Sprite, "gameover", "gameover-spr.txt"},
    {Kind::Sound, "fire", "fire.wav"},
    {Kind::Sound, "explode", "explode.wav"},
    {Kind::Sound, "nuke", "nuke.wav"},
    {Kind::Sound, "jump", "jump-sound.wav"},
    {Kind::Sound, "footsteps", "footsteps.wav"},
    {Kind::Sound, "chargeUp", "chargeUp.wav"},
    {Kind::Sound, "win", "win.wav"},
    {Kind::Sound, "fall", "fall.wav"},
    {Kind::Sound, "game over", "game-over.wav"},
    {Kind::Sound, "scream", "scream.wav"},
    {Kind::Sound, "boom", "boom.wav"},
    {Kind::Music, "wind", "wind.wav"},
    {Kind::Music, "start music", "start-music.wav"},
    {Kind::Music, "igm", "In-game-music.wav"},
    {Kind::Music, "menu", "menu-music.wav"},
};

const kv::Box WORLD_BOUNDARY(kv::Vector(0, 0), 160, 100);

// The name of the game's own folder in the player's state folder.
const char *const STATE_FOLDER_NAME = "kavrin";

namespace fs = std::filesystem;
// Folder names are UTF-8 strings on every system (the system backend gives them
// so), which the plain path constructor would read in Windows' ANSI code page:
// they go in through u8path and come out through u8string.

/// True when the folder holds at least half of the game's sprite files: a run
/// folder missing a few is still the game's, and the game then names what is
/// missing, while a stray file of the same name somewhere else does not count.
bool holdsGameFiles(const std::string &folder)
{
    int sprites = 0;
    int present = 0;
    for (const Resource &resource : RESOURCES) {
        if (resource.kind != Kind::Sprite)
            continue;
        ++sprites;
        std::error_code error;
        present += fs::is_regular_file(fs::u8path(folder) / resource.file, error) ? 1 : 0;
    }
    return 2 * present >= sprites;
}

/// The installed game's log folder in the player's state folder, made (for
/// the player alone) if need be. Empty, the working directory, only for a
/// process without a home, such as a service: a player always has one.
std::string stateLogFolder()
{
    const std::string state = kv::userStateFolder();
    if (state.empty())
        return "";
    const fs::path folder = fs::u8path(state) / STATE_FOLDER_NAME;
    std::error_code error;
    if (fs::create_directories(folder, error)) {
        std::error_code ignored; // the XDG custom, at best: the log holds no secret
        fs::permissions(folder, fs::perms::owner_all, ignored);
    }
    if (error)
        std::fprintf(stderr, "Error: Kavrin cannot make its log folder %s: %s\n", folder.u8string().c_str(),
                     error.message().c_str());
    return folder.u8string();
}

} // namespace

int findGameFolders(GameFolders &folders)
{
    if (holdsGameFiles("")) {
        folders = GameFolders();
        return 0;
    }
    const std::string program = kv::programFolder();
    if (program.empty()) {
        std::fputs("Error: Kavrin cannot find its sprite, sound and font files in the working directory, and the "
                   "system does not say where the program lies; it ends here.\n",
                   stderr);
        return -1;
    }
    if (holdsGameFiles(program)) {
        folders = GameFolders{program, program};
        return 0;
    }
    const std::string installed = (fs::u8path(program) / KAVRIN_DATA_FROM_PROGRAM).lexically_normal().u8string();
    if (holdsGameFiles(installed)) {
        // The data folder is not the player's to write in.
        folders = GameFolders{installed, stateLogFolder()};
        return 0;
    }
    std::fprintf(stderr,
                 "Error: Kavrin cannot find its sprite, sound and font files in the working directory, in %s or in "
                 "%s; it ends here.\n",
                 program.c_str(), installed.c_str());
    return -1;
}

void setWorldBoundary() { kv::WorldManager::instance().setBoundary(WORLD_BOUNDARY); }

int startUp(const GameFolders &folders, const SessionOptions &session)
{
    setWorldBoundary();
    kv::Settings settings;
    settings.resourceFolder = folders.files;
    settings.logFolder = folders.log;
    settings.gameName = GAME_NAME;
    settings.recordFile = session.recordFile;
    settings.recordFileLimit = session.recordFileLimit;
    settings.replayFile = session.replayFile;
    settings.headless = session.headless;
    if (kv::GameManager::instance().start(settings) != 0) {
        kv::LogManager::instance().log("Error starting game manager!");
        return -1;
    }
    kv::LogManager::instance().setAutoFlush(true);
    loadResources();
    return 0;
}

// A resource that fails to load is reported by the resource manager and is
// simply absent afterwards; loading goes on.
void loadResources()
{
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    for (const Resource &resource : RESOURCES) {
        switch (resource.kind) {
        case Kind::Sprite: (void)resources.loadSprite(resource.file, resource.label); break;
        case Kind::Sound: (void)resources.loadSound(resource.file, resource.label); break;
        case Kind::Music: (void)resources.loadMusic(resource.file, resource.label); break;
        }
    }
}

void populateWorld() { new GameStart; }

int checkWindowOpened()
{
    if (DisplayManager::instance().hasWindow())
        return 0;
    if (DisplayManager::isHeadlessAsked())
        std::fputs("Error: Kavrin cannot open its window: KV_HEADLESS keeps it off the window system; it ends here.\n",
                   stderr);
    else
        std::fputs("Error: Kavrin cannot open its window (is DISPLAY set to a running X server?); it ends here.\n",
                   stderr);
    return -1;
}

int checkEssentialSprites()
{
    int result = 0;
    for (const Resource &resource : RESOURCES) {
        if (resource.need != Need::Essential || kv::ResourceManager::instance().getSprite(resource.label))
            continue;
        std::fprintf(stderr, "Error: Kavrin cannot be played without the sprite file %s\n", resource.file);
        result = -1;
    }
    return result;
}
