// The frame period of the real game loop, sleep included: 300 frames of a
// small headless world. A frame should last 33 ms, evenly.

#include "GameSetup.h"

#include "EventStep.h"
#include "GameManager.h"
#include "Object.h"
#include "WorldManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

using Moment = std::chrono::steady_clock::time_point;

// The loop is told to finish once 301 step times are held; these give 300 periods.
constexpr int MEASURED_FRAMES = 300;

/// Notes when each frame's step arrives and ends the loop once enough frames are seen.
class FrameTimer : public kv::Object {
public:
    explicit FrameTimer(std::vector<Moment> &steps) : steps(steps) { setSolidness(kv::Solidness::Intangible); }

    int handleEvent(const kv::Event *event) override
    {
        if (event->getType() != kv::STEP_EVENT)
            return 0;
        // Each timestamp marks one step event, so the gap between two includes the loop's sleep.
        steps.push_back(std::chrono::steady_clock::now());
        if (static_cast<int>(steps.size()) > MEASURED_FRAMES)
            kv::GameManager::instance().setFinished(true);
        return 1;
    }

private:
    std::vector<Moment> &steps;
};

/// Something to do each frame: objects walking to and fro, bumping into a row of walls.
class Pacer : public kv::Object {
public:
    Pacer(kv::Vector where, float speed)
    {
        setBox(kv::Box(kv::Vector(-0.5f, -0.5f), 1, 1));
        setPosition(where);
        setVelocity(kv::Vector(speed, 0));
    }

    int handleEvent(const kv::Event *event) override
    {
        if (event->getType() != kv::STEP_EVENT)
            return 0;
        // Reverses every 40 steps. The Pacer at x 60 moving −0.5 a step covers 20 cells in that
        // time and reaches the wall at x 40.
        if (static_cast<const kv::EventStep *>(event)->getStepCount() % 40 == 0)
            setVelocity(kv::Vector(-getVelocity().x, 0));
        return 1;
    }
};

void populateSmallWorld(std::vector<Moment> &steps)
{
    new FrameTimer(steps);
    // Ten rows, 8 apart (y 5 to 77), each holding two Pacers and a wall: 31 objects with the
    // timer.
    for (int row = 0; row < 10; ++row) {
        const float y = 5.0f + 8.0f * static_cast<float>(row);
        new Pacer(kv::Vector(20, y), 0.25f);
        new Pacer(kv::Vector(60, y), -0.5f);
        auto *wall = new kv::Object;
        wall->setBox(kv::Box(kv::Vector(-0.5f, -2), 1, 4));
        wall->setPosition(kv::Vector(40, y));
    }
}

double milliseconds(std::chrono::steady_clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

void BM_FramePeriod(benchmark::State &state)
{
    kv::WorldManager &world = kv::WorldManager::instance();
    kv::GameManager &game = kv::GameManager::instance();
    std::vector<double> periods;
    for (auto _ : state) {
        world.stop();
        (void)world.start();
        setWorldBoundary();
        std::vector<Moment> steps;
        steps.reserve(MEASURED_FRAMES + 1);
        populateSmallWorld(steps);
        // The last run ended by setting the game finished, so the flag is cleared before the next
        // run.
        game.setFinished(false);
        game.run();
        // n timestamps give n − 1 periods, and periods from every iteration pool together.
        for (size_t i = 1; i < steps.size(); ++i)
            periods.push_back(milliseconds(steps[i] - steps[i - 1]));
    }
    world.stop();

    std::sort(periods.begin(), periods.end());
    const double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / static_cast<double>(periods.size());
    // Nearest-rank 99th percentile: for 300 sorted periods, ceil(297) − 1 gives index 296.
    const size_t p99 = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(periods.size()))) - 1;
    state.counters["frames"] = static_cast<double>(periods.size());
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = periods[p99];
    state.counters["max_ms"] = periods.back();
    state.counters["min_ms"] = periods.front();
}
// One iteration is one whole run of about 300 frames; the counters carry the result.
BENCHMARK(BM_FramePeriod)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
