// The world's share of a frame: deleting, moving and colliding objects.
// A frame lasts 33 ms; the world's update at 1000 moving objects should take
// a small part of it.

#include "Object.h"
#include "WorldManager.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

/// A unit-sized object that counts the events it gets, as game objects look at each one.
class Mover : public kv::Object {
public:
    Mover(kv::Vector where, kv::Vector velocity)
    {
        setType("Mover");
        setBox(kv::Box(kv::Vector(-0.5f, -0.5f), 1.0f, 1.0f));
        setPosition(where);
        setVelocity(velocity);
    }

    int handleEvent(const kv::Event *event) override
    {
        benchmark::DoNotOptimize(event->getType());
        ++events;
        return 1;
    }

    long events = 0;
};

/// A fresh world whose boundary holds every object for the whole run.
void resetWorld()
{
    kv::WorldManager &world = kv::WorldManager::instance();
    world.stop();
    (void)world.start();
    world.setBoundary(kv::Box(kv::Vector(-100000, -100000), 200000, 200000));
}

/// count objects on a square grid, spacing cells apart; all with one velocity,
/// so spread-out objects keep their distances as they drift.
void populateGrid(int count, float spacing, kv::Vector velocity)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i)
        new Mover(kv::Vector(spacing * static_cast<float>(i % side), spacing * static_cast<float>(i / side)), velocity);
}

void reportCollisionRate(benchmark::State &state)
{
    long events = 0;
    const kv::ObjectList all = kv::WorldManager::instance().getAllObjects();
    for (int i = 0; i < all.getCount(); ++i)
        events += static_cast<Mover *>(all.at(i))->events;
    state.counters["events/update"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}

// Far apart: every object moves and tests every other, none collide.
void BM_UpdateSpreadOut(benchmark::State &state)
{
    resetWorld();
    populateGrid(static_cast<int>(state.range(0)), 3.0f, kv::Vector(0.002f, 0.001f));
    for (auto _ : state)
        kv::WorldManager::instance().update();
    reportCollisionRate(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    kv::WorldManager::instance().stop();
}
BENCHMARK(BM_UpdateSpreadOut)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Overlapping solids: every move meets its neighbours (up to eight), both
// sides of each pair get an event, and the move is refused, so the grid stays packed.
void BM_UpdatePacked(benchmark::State &state)
{
    resetWorld();
    populateGrid(static_cast<int>(state.range(0)), 0.9f, kv::Vector(0.01f, 0.0f));
    for (auto _ : state)
        kv::WorldManager::instance().update();
    reportCollisionRate(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    kv::WorldManager::instance().stop();
}
BENCHMARK(BM_UpdatePacked)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One probe of the surroundings, as the hero makes for ground and walls.
void BM_GetCollisions(benchmark::State &state)
{
    resetWorld();
    populateGrid(1000, 0.9f, kv::Vector(0, 0));
    const kv::Object *probe = kv::WorldManager::instance().getAllObjects().at(500);
    int found = 0;
    for (auto _ : state) {
        const kv::ObjectList hits = kv::WorldManager::instance().getCollisions(probe, probe->getPosition());
        found = hits.getCount();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    kv::WorldManager::instance().stop();
}
BENCHMARK(BM_GetCollisions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
