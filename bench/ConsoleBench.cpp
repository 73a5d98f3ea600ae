// Console cells against character cells on a real window (under Xvfb): a full
// visible grid, 109 × 96 cells, of 24-bit colours on 24-bit backgrounds with
// glyphs from all over code page 437 and beyond, against the same grid of
// 8-colour ASCII drawChar cells on black, when every cell changes each frame
// and when none does. The console grid should cost at most 1.2 times the
// character grid in each case. bench/tcod/ draws the same grid through
// libtcod's SDL2 renderer, run beside this by `make bench`.

#include "BenchGame.h"

#include "ConsoleCell.h"
#include "DisplayManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int COLUMNS = 109;
constexpr int ROWS = 96;

// Latin-1, Greek, arrows, suits, lines, blocks and shades: glyphs a console shows.
constexpr char32_t GLYPHS[] = {U'A', U'é', U'Ñ', U'ß', U'Σ', U'π', U'→', U'↑', U'♠', U'♥', U'♦',
                               U'♣', U'☺', U'•', U'─', U'│', U'┼', U'╬', U'═', U'█', U'▄', U'▌',
                               U'░', U'▓', U'·', U'±', U'≈', U'√', U'¿', U'£', U'@', U'#'};
constexpr int GLYPH_COUNT = static_cast<int>(sizeof GLYPHS / sizeof GLYPHS[0]);

std::uint8_t level(int value) { return static_cast<std::uint8_t>(value & 0xff); }

void drawCharacterGrid(int frame)
{
    DisplayManager &display = DisplayManager::instance();
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < COLUMNS; ++x) {
            const int i = y * COLUMNS + x + frame;
            display.drawChar(kv::Vector(static_cast<float>(x), static_cast<float>(y)), static_cast<char>(33 + i % 94),
                             static_cast<kv::Color>(1 + i % 7));
        }
}

void drawConsoleGrid(int frame)
{
    DisplayManager &display = DisplayManager::instance();
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < COLUMNS; ++x) {
            const int i = y * COLUMNS + x + frame;
            const kv::ConsoleCell cell{GLYPHS[i % GLYPH_COUNT], kv::Rgb(level(37 * i), level(3 * x + frame), 255),
                                       kv::Rgb(level(2 * y), level(i), level(5 * x + 2 * frame))};
            display.drawCell(kv::Vector(static_cast<float>(x), static_cast<float>(y)), cell);
        }
}

/// Argument "console": 0 the character grid, 1 the console grid; "changing":
/// 0 the same frame again and again, 1 every cell changing each frame.
void BM_PresentFullGrid(benchmark::State &state)
{
    if (!enterRunFilesDir()) {
        state.SkipWithError("cannot reach the run files");
        return;
    }
    DisplayManager &display = DisplayManager::instance();
    if (display.start() != 0) {
        state.SkipWithError("no window: run under scripts/with-display.sh");
        return;
    }
    const bool console = state.range(0) == 1;
    const bool changing = state.range(1) == 1;
    const auto draw = console ? drawConsoleGrid : drawCharacterGrid;
    // A first frame loads the glyphs.
    draw(0);
    display.present();
    int frame = 0, drawn = 0;
    for (auto _ : state) {
        draw(changing ? ++frame : 0);
        display.present();
        drawn += display.wasLastFrameDrawn() ? 1 : 0;
    }
    state.counters["drawn_frames"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * COLUMNS * ROWS);
    display.stop();
}
BENCHMARK(BM_PresentFullGrid)
    ->ArgNames({"console", "changing"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
