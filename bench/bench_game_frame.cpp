// One whole frame of the real game (step, input, update, draw, present) on its
// busiest level, level 4, without a window: the game's own cost per frame,
// against the 33 ms frame budget.

#include "BenchRunFiles.h"

#include "Checkpoint.h"
#include "GameSetup.h"
#include "GameStart.h"

#include "GameManager.h"
#include "LogManager.h"
#include "WorldManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr int FRAMES_PER_LEVEL = 300;

bool loadGameOnce()
{
    static const bool loaded = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (!enterRunFilesDir())
            return false;
        kv::LogManager::instance().start();
        loadResources();
        return true;
    }();
    return loaded;
}

/// The start screen, P, and three level changes, as the player would reach level 4.
void buildLevelFour()
{
    kv::WorldManager &world = kv::WorldManager::instance();
    world.stop();
    world.start();
    world.setBoundary(kv::Box(kv::Vector(0, 0), 160, 100));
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

void BM_GameFrameLevel4Headless(benchmark::State &state)
{
    if (!loadGameOnce()) {
        state.SkipWithError("cannot reach the run files");
        return;
    }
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
    state.counters["objects"] = kv::WorldManager::instance().getAllObjects().getCount();
    kv::WorldManager::instance().stop();
    std::cout.clear();
}
BENCHMARK(BM_GameFrameLevel4Headless)->Unit(benchmark::kMicrosecond);

} // namespace
