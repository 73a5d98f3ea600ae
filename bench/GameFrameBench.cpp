// One whole frame of the real game (step, input, update, draw, present) on its
// busiest level, level 4, without a window: the game's own cost per frame,
// against the 33 ms frame budget.

#include "BenchGame.h"

#include "WorldManager.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GameFrameLevel4Headless(benchmark::State &state)
{
    if (!loadGameOnce()) {
        state.SkipWithError("cannot reach the run files");
        return;
    }
    runLevelFrames(state, 4);
    kv::WorldManager::instance().stop();
}
BENCHMARK(BM_GameFrameLevel4Headless)->Unit(benchmark::kMicrosecond);

} // namespace
