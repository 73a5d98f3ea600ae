// Drawing on a real window (run under Xvfb: scripts/with-display.sh): a presented
// frame of N cells, batched and drawn cell by cell; a full visible grid unchanged
// and changing, and the start screen, each against the full-redraw path; and the
// whole game frame of level 4, and of level 1 with the hero standing, with its
// window. A frame lasts 33 ms; drawing should take a small part of it, the draw
// calls a frame needs should not grow with its cells, and a frame that changes
// nothing should cost next to nothing. The CPU time is the whole process's, the
// software renderer's threads included: on a machine others share, wall time
// waits for them too.

#include "BenchGame.h"

#include "GameSetup.h"

#include "DisplayManager.h"
#include "Frame.h"
#include "GameManager.h"
#include "Sprite.h"
#include "WorldManager.h"

#include "RecordingSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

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

/// Draws count cells whose characters move on by one each frame, so that no
/// frame is the same as the one before and every frame is drawn.
void drawCells(int count, int frame)
{
    DisplayManager &display = DisplayManager::instance();
    for (int i = 0; i < count; ++i) {
        const kv::Vector where(static_cast<float>(i % VISIBLE_COLUMNS),
                               static_cast<float>((i / VISIBLE_COLUMNS) % ROWS));
        display.drawChar(where, static_cast<char>(33 + (i + frame) % 94), static_cast<kv::Color>(1 + (i + frame) % 7));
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
    drawCells(cells, 0);
    display.present();
    int frame = 0;
    for (auto _ : state) {
        drawCells(cells, ++frame);
        display.present();
    }
    state.counters["draw_calls"] = display.getDrawCallCount();
    state.SetItemsProcessed(state.iterations() * cells);
    display.setBatching(true);
    display.stop();
}

void BM_PresentBatched(benchmark::State &state) { presentedFrame(state, true); }
void BM_PresentPerCell(benchmark::State &state) { presentedFrame(state, false); }

/// Batched and per-cell frames are timed at the same cell counts, the same way.
void presentedFrameRuns(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(100)->Arg(2000)->Arg(10000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PresentBatched)->Apply(presentedFrameRuns);
BENCHMARK(BM_PresentPerCell)->Apply(presentedFrameRuns);

// A full visible grid of glyphs, 109 × 96 = 10,464 cells, presented frame
// after frame: unchanged, or with every cell changing each frame. Argument 0
// is the full-redraw path (every frame drawn, every background), 1 the path
// that leaves out what cannot change a pixel.
constexpr int FULL_GRID = VISIBLE_COLUMNS * ROWS;

void presentGrid(benchmark::State &state, bool changing)
{
    if (!openWindow(state))
        return;
    DisplayManager &display = DisplayManager::instance();
    display.setFullRedraw(state.range(0) == 0);
    drawCells(FULL_GRID, 0);
    display.present();
    int frame = 0;
    int drawn = 0;
    for (auto _ : state) {
        drawCells(FULL_GRID, changing ? ++frame : 0);
        display.present();
        drawn += display.wasLastFrameDrawn() ? 1 : 0;
    }
    state.counters["drawn_frames"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * FULL_GRID);
    display.setFullRedraw(false);
    display.stop();
}

/// The full-redraw path (0) and the path that leaves out what cannot change a
/// pixel (1), timed the same way.
void incrementalRuns(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgName("incremental")
        ->Arg(0)
        ->Arg(1)
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

void BM_PresentUnchangedGrid(benchmark::State &state) { presentGrid(state, false); }
void BM_PresentChangingGrid(benchmark::State &state) { presentGrid(state, true); }
BENCHMARK(BM_PresentUnchangedGrid)->Apply(incrementalRuns);
BENCHMARK(BM_PresentChangingGrid)->Apply(incrementalRuns);

// The start screen as the game runs it, whole frames (step, input, update,
// draw, present), against the full-redraw path.
void BM_GameFrameStartScreen(benchmark::State &state)
{
    if (!openWindow(state) || !loadGameOnce())
        return;
    DisplayManager &display = DisplayManager::instance();
    display.setFullRedraw(state.range(0) == 0);
    kv::WorldManager &world = kv::WorldManager::instance();
    world.stop();
    world.start();
    setWorldBoundary();
    std::cout.setstate(std::ios::badbit);
    populateWorld();
    int drawn = 0;
    for (auto _ : state) {
        kv::GameManager::instance().runFrame();
        drawn += display.wasLastFrameDrawn() ? 1 : 0;
    }
    std::cout.clear();
    state.counters["drawn_frames"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    display.setFullRedraw(false);
    world.stop();
    display.stop();
}
BENCHMARK(BM_GameFrameStartScreen)->Apply(incrementalRuns);

// A sprite far larger than the window, as a background of 3000 × 3000 cells
// would be, drawn and presented frame after frame at the middle of the world.
// Argument "visit": 0 draws every cell of the frame through drawChar, as
// sprites once did, leaving the display to cull each; 1 is the sprite's own
// draw. Argument "glyphs": 0 a frame of spaces, 1 a frame of glyphs. The
// window shows some 110 × 96 cells of the nine million either way.
constexpr int HUGE_SPRITE_SIDE = 3000;

void drawEveryCell(const kv::Frame &frame, kv::Color color, kv::Vector position)
{
    DisplayManager &display = DisplayManager::instance();
    const std::string &characters = frame.getCharacters();
    const int width = frame.getWidth();
    const int height = frame.getHeight();
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            display.drawChar(kv::Vector(static_cast<float>(j) + position.x - static_cast<float>(width / 2),
                                        static_cast<float>(i) + position.y - static_cast<float>(height / 2)),
                             characters[static_cast<std::size_t>(i) * width + j], color);
}

void BM_DrawHugeSprite(benchmark::State &state)
{
    if (!openWindow(state))
        return;
    const bool spriteDraws = state.range(0) == 1;
    const bool glyphs = state.range(1) == 1;
    std::string characters(static_cast<std::size_t>(HUGE_SPRITE_SIDE) * HUGE_SPRITE_SIDE, ' ');
    if (glyphs)
        for (std::size_t i = 0; i < characters.size(); ++i)
            characters[i] = static_cast<char>(33 + i % 94);
    kv::Sprite sprite(1);
    sprite.setWidth(HUGE_SPRITE_SIDE);
    sprite.setHeight(HUGE_SPRITE_SIDE);
    sprite.setColor(kv::Color::Cyan);
    sprite.addFrame(kv::Frame(HUGE_SPRITE_SIDE, HUGE_SPRITE_SIDE, characters));
    const kv::Frame frame = sprite.getFrame(0);
    const kv::Vector middle(80, 50);
    DisplayManager &display = DisplayManager::instance();
    int queued = 0;
    for (auto _ : state) {
        if (spriteDraws)
            sprite.draw(0, middle);
        else
            drawEveryCell(frame, sprite.getColor(), middle);
        queued = display.getQueuedCellCount();
        display.present();
    }
    state.counters["queued_cells"] = queued;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    display.stop();
}
BENCHMARK(BM_DrawHugeSprite)
    ->ArgNames({"visit", "glyphs"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The game's whole frame as the loop runs it, drawn into the window and shown:
// level 4, the busiest, and level 1 with the hero standing, where a mole walks
// and the score ticks, so that a few cells change each frame. Level 4 also
// recorded, frame by frame, as `--record` records it: the same time a frame.
void gameFrameWindowed(benchmark::State &state, int level, bool recorded = false)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!openWindow(state) || !loadGameOnce())
        return;
    kv::Settings settings;
    if (recorded)
        settings.recordFile = "bench-recording.kvrec";
    if (kv::RecordingSession::instance().begin(settings) != 0
        || kv::RecordingSession::instance().isRecording() != recorded) {
        state.SkipWithError("cannot record");
        return;
    }
    runLevelFrames(state, level);
    (void)kv::RecordingSession::instance().end();
    state.counters["draw_calls"] = DisplayManager::instance().getDrawCallCount();
    kv::WorldManager::instance().stop();
    DisplayManager::instance().stop();
}

void BM_GameFrameLevel4Windowed(benchmark::State &state) { gameFrameWindowed(state, 4); }
void BM_GameFrameLevel1Standing(benchmark::State &state) { gameFrameWindowed(state, 1); }
void BM_GameFrameLevel4WindowedRecorded(benchmark::State &state) { gameFrameWindowed(state, 4, true); }
BENCHMARK(BM_GameFrameLevel4Windowed)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameLevel4WindowedRecorded)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameLevel1Standing)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
