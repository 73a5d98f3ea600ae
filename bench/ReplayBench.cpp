// A replay of level 4, the busiest level, without a window: frames run back to
// back and each is checked against the recording. Reported as frames a second
// and as how many times faster than the game's 33 ms frames it runs.

#include "BenchGame.h"
#include "InputScript.h"
#include "PlayScripts.h"

#include "GameManager.h"
#include "RecordingSession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <string>

namespace {

const char RECORDING[] = "bench-level4.kvrec";

/// Level 4 played with the winning keys, recorded from its first frame.
bool recordLevel4()
{
    kv::Settings settings;
    settings.recordFile = RECORDING;
    kv::RecordingSession &session = kv::RecordingSession::instance();
    if (session.begin(settings) != 0 || !session.isRecording())
        return false;
    reachLevel(4);
    kvplay::playSteps(kvplay::WIN.back().keys, kvplay::WIN.back().endStep);
    (void)session.end();
    return true;
}

void BM_ReplayLevel4Headless(benchmark::State &state)
{
    if (!loadGameOnce() || !recordLevel4()) {
        state.SkipWithError("cannot record level 4");
        return;
    }
    // The game's diagnostics would bury the report.
    std::cout.setstate(std::ios::badbit);
    kv::GameManager &game = kv::GameManager::instance();
    kv::RecordingSession &session = kv::RecordingSession::instance();
    kv::Settings settings;
    settings.replayFile = RECORDING;
    long frames = 0;
    double seconds = 0;
    bool matched = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (session.begin(settings) != 0)
            break;
        reachLevel(4);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        while (session.isReplaying()) {
            game.runFrame();
            ++frames;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        matched = session.getStatus().state == kv::ReplayStatus::State::Matched;
        const std::string outcome = session.getStatus().summary();
        (void)session.end();
        state.ResumeTiming();
        if (!matched) {
            state.SkipWithError(outcome.c_str());
            break;
        }
    }
    std::cout.clear();
    if (!matched)
        return;
    if (seconds <= 0)
        return;
    // By the clock on the wall: the seconds of play the frames stand for, over the seconds they took.
    state.counters["frames_per_second"] = static_cast<double>(frames) / seconds;
    state.counters["times_real_time"] = static_cast<double>(frames) * game.getFrameTime() / 1000.0 / seconds;
}
BENCHMARK(BM_ReplayLevel4Headless)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
