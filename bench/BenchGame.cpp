/*
 * Shared helpers for the game benchmarks. loadGameOnce prepares the run files, the log and the
 * resources once per process. reachLevel rebuilds the world at a level. runLevelFrames times
 * frames on that level through the GameManager and WorldManager singletons, calling reachLevel
 * untimed when a rebuild is due; the benchmarks call loadGameOnce first.
 */
#include "BenchGame.h"

#include "Checkpoint.h"
#include "GameSetup.h"
#include "GameStart.h"
#include "RunFilesDir.h"

#include "GameManager.h"
#include "LogManager.h"
#include "WorldManager.h"

#include <cstdlib>
#include <iostream>

namespace {

// With 300, iterations 0, 300, 600 and so on rebuild the level.
constexpr int FRAMES_PER_LEVEL = 300;

} // namespace

void reachLevel(int level)
{
    kv::WorldManager &world = kv::WorldManager::instance();
    world.stop();
    (void)world.start();
    setWorldBoundary();
    GameStart *start = new GameStart;
    start->startGame();
    Checkpoint *checkpoint = nullptr;
    const kv::ObjectList objects = world.getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (objects.at(i)->getType() == "Checkpoint")
            checkpoint = static_cast<Checkpoint *>(objects.at(i));
    }
    // Level 4 calls nextLevel three times (reached 1, 2, 3); level 1 or below, or no Checkpoint
    // found, calls it none.
    for (int reached = 1; reached < level && checkpoint; ++reached)
        checkpoint->nextLevel();
}

bool enterRunFilesDir()
{
    static kvrun::RunFilesDir runFiles("kv-bench");
    // Static, so the directory is set up once and a failure is cached, not retried.
    static const bool entered = runFiles.ready() && runFiles.linkRunFiles() == 0;
    return entered;
}

bool loadGameOnce()
{
    static const bool loaded = [] {
        // An overwrite flag of 0 keeps any driver choice already in the environment.
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (!enterRunFilesDir())
            return false;
        if (kv::LogManager::instance().start() != 0)
            return false;
        loadResources();
        return true;
    }();
    return loaded;
}

void runLevelFrames(benchmark::State &state, int level)
{
    kv::GameManager &game = kv::GameManager::instance();
    // The game's diagnostics would bury the report.
    std::cout.setstate(std::ios::badbit);
    int frames = 0;
    for (auto _ : state) {
        if (frames % FRAMES_PER_LEVEL == 0) {
            state.PauseTiming();
            reachLevel(level);
            state.ResumeTiming();
        }
        game.runFrame();
        ++frames;
    }
    std::cout.clear();
    state.counters["objects"] = kv::WorldManager::instance().getAllObjects().getCount();
}
