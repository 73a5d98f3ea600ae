// Drawing on a real window (run under Xvfb: scripts/with-display.sh): a presented
// frame of N cells, batched and drawn cell by cell, and the whole game frame of
// level 4 with its window. A frame lasts 33 ms; drawing should take a small
// part of it, and the draw calls a frame needs should not grow with its cells.

#include "BenchRunFiles.h"

#include "Checkpoint.h"
#include "GameSetup.h"
#include "GameStart.h"

#include "DisplayManager.h"
#include "GameManager.h"
#include "LogManager.h"
#include "WorldManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

/// Opens the window for one benchmark; closed again after it, so that other
/// benchmarks in the same run stay headless.
bool openWindow(benchmark::State &state)
{
    if (!enterRunFilesDir()) {
        state.SkipWithError("cannot reach the run files");
        return false;
    }
    if (DisplayManager::instance().start() != 0) {
        state.SkipWithError("no window: run under scripts/with-display.sh");
        return false;
    }
    return true;
}

// Enough cells to fill the visible part of the grid: 109 columns by 96 rows.
constexpr int VISIBLE_COLUMNS = 109;
constexpr int ROWS = 96;

void drawCells(int count)
{
    DisplayManager &display = DisplayManager::instance();
    for (int i = 0; i < count; ++i) {
        const kv::Vector where(static_cast<float>(i % VISIBLE_COLUMNS), static_cast<float>((i / VISIBLE_COLUMNS) % ROWS));
        display.drawChar(where, static_cast<char>(33 + i % 94), static_cast<kv::Color>(1 + i % 7));
    }
}

void presentedFrame(benchmark::State &state, bool batching)
{
    if (!openWindow(state))
        return;
    DisplayManager &display = DisplayManager::instance();
    display.setBatching(batching);
    const int cells = static_cast<int>(state.range(0));
    // A first frame loads the glyphs into the font's texture.
    drawCells(cells);
    display.present();
    for (auto _ : state) {
        drawCells(cells);
        display.present();
    }
    state.counters["draw_calls"] = display.getDrawCallCount();
    state.SetItemsProcessed(state.iterations() * cells);
    display.setBatching(true);
    display.stop();
}

void BM_PresentBatched(benchmark::State &state) { presentedFrame(state, true); }
void BM_PresentPerCell(benchmark::State &state) { presentedFrame(state, false); }
BENCHMARK(BM_PresentBatched)->Arg(100)->Arg(2000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentPerCell)->Arg(100)->Arg(2000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr int FRAMES_PER_LEVEL = 300;

/// The start screen, P, and three checkpoints: level 4, the busiest.
void buildLevelFour()
{
    kv::WorldManager &world = kv::WorldManager::instance();
    world.stop();
    world.start();
    world.setBoundary(kv::Box(kv::Vector(0, 0), 160, 100));
    auto *start = new GameStart;
    start->startGame();
    Checkpoint *checkpoint = nullptr;
    const kv::ObjectList objects = world.getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i)
        if (objects.at(i)->getType() == "Checkpoint")
            checkpoint = static_cast<Checkpoint *>(objects.at(i));
    for (int level = 1; level < 4 && checkpoint; ++level)
        checkpoint->nextLevel();
}

// The game's whole frame as the loop runs it, drawn into the window and shown.
void BM_GameFrameLevel4Windowed(benchmark::State &state)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!openWindow(state))
        return;
    static const bool loaded = [] {
        kv::LogManager::instance().start();
        loadResources();
        return true;
    }();
    benchmark::DoNotOptimize(loaded);
    kv::GameManager &game = kv::GameManager::instance();
    std::cout.setstate(std::ios::badbit); // the game's diagnostics would bury the report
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
    state.counters["draw_calls"] = DisplayManager::instance().getDrawCallCount();
    kv::WorldManager::instance().stop();
    DisplayManager::instance().stop();
}
BENCHMARK(BM_GameFrameLevel4Windowed)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
