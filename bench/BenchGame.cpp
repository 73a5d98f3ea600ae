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

constexpr int FRAMES_PER_LEVEL = 300;

/// The start screen, P, and three level changes, as the player would reach level 4.
void buildLevelFour()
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
    for (int level = 1; level < 4 && checkpoint; ++level)
        checkpoint->nextLevel();
}

} // namespace

bool enterRunFilesDir()
{
    static kvrun::RunFilesDir runFiles("kv-bench");
    static const bool entered = runFiles.ready() && runFiles.linkRunFiles() == 0;
    return entered;
}

bool loadGameOnce()
{
    static const bool loaded = [] {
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

void runLevelFourFrames(benchmark::State &state)
{
    kv::GameManager &game = kv::GameManager::instance();
    // The game's diagnostics would bury the report.
    std::cout.setstate(std::ios::badbit);
    int frames = 0;
    for (auto _ : state) {
        if (frames % FRAMES_PER_LEVEL == 0) {
            state.PauseTiming();
            buildLevelFour();
            state.ResumeTiming();
        }
        game.runFrame();
        ++frames;
    }
    std::cout.clear();
    state.counters["objects"] = kv::WorldManager::instance().getAllObjects().getCount();
}
