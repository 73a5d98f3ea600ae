// kv-solve: searches for the keys that take the hero through the stages of a
// game, running the game's own frame code headless.
//
//   kv-solve [--plan win|losses] [--stage N] [--goals GOAL,...] [--seconds S] [--simplify S] [--seed N]
//            [--tries N] [--jobs N] [--rollout-steps N] [--cell C] [--time-cell T] [--prefix "KEYS / END"]...
//   kv-solve --trace N [--plan win|losses] [--prefix "KEYS / END"]... [KEYS]
//
// A plan is a list of stages in tests/play/PlayScripts.h (WIN or LOSSES). The
// start screen and the plan's stages before stage N are replayed; every
// --prefix adds one more stage after those, as script text, "/", and the
// stage's last step. Then one stage per goal is searched, each from where the
// one before ended: "level" (touch the checkpoint), "mole", "arrow" (lose a
// life to one) or "fall" (lose a life by leaving the world). Each is printed
// as a table for PlayScripts.h. --trace prints the hero step by step along a
// known stage, or along KEYS ("12 D+ 30 D- ...").
//
//   kv-solve --plan win --stage 1 --goals level,level,level,level
//   kv-solve --plan losses --stage 1 --goals mole,level,arrow,level,fall
//
// The game keeps process-wide state (managers, the hero's hurt countdown, the C
// library's generator), so nothing is rewound: the process plays up to the
// stage start once, and every candidate runs in a fork()ed child of it, which
// replays the keys that reached the candidate's starting point and then tries
// its own. The search keeps an archive of cells (the hero's position rounded
// to a few cells, and for a fall the time too): it picks a cell, favouring
// ones high up (and for a fall, far right) and ones seldom tried, and from
// there plays random keys, keeping the first keys to reach each new cell. What
// it finds is then made short: holds dropped and keys moved earlier while the
// goal is still reached no later, and every key let go by the stage's end.
//
// The run files are linked without the sounds and the audio device is the
// null one: the children never touch audio, and sounds change nothing in play.

#include "InputScript.h"
#include "PlayScripts.h"
#include "RunFilesDir.h"

#include "GameSetup.h"
#include "Hero.h"

#include "GameManager.h"
#include "WorldManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

using kvplay::KeyEvent;
using kvplay::Move;
using kvplay::Script;
using kvplay::Stage;

namespace {

FILE *out = stdout; // the game's own diagnostics go to /dev/null

// --- The game, headless ------------------------------------------------------

// Everything is loaded and the log is open before the directory goes, so
// nothing is left behind, even when the search is stopped.
bool startGame()
{
    static kvrun::RunFilesDir workDir("kv-solve");
    if (!workDir.ready() || workDir.linkRunFiles(false) != 0)
        return false;
    unsetenv("DISPLAY");
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (startUp() != 0)
        return false;
    workDir.remove();
    populateWorld();
    return true;
}

// --- What the search watches -------------------------------------------------

struct HeroState {
    bool present = false;
    float x = 0, y = 0, vx = 0, vy = 0;
    bool onGround = false;
    int lives = 0;
};

HeroState heroState()
{
    HeroState state;
    const kv::ObjectList objects = kv::WorldManager::instance().getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (const auto *hero = dynamic_cast<const Hero *>(objects.at(i))) {
            state.present = true;
            state.x = hero->getPosition().x;
            state.y = hero->getPosition().y;
            state.vx = hero->getVelocity().x;
            state.vy = hero->getVelocity().y;
            state.onGround = hero->isOnGround();
            state.lives = hero->getLives();
        }
    }
    return state;
}

enum class Goal { Level, Fall, Mole, Arrow };

enum Status : int { Running = 0, Reached = 1, Failed = 2 };

struct GoalWatch {
    Goal goal;
    int level;
    int lives;

    // before: the hero ahead of the frame, after: behind it.
    Status judge(const HeroState &before, const HeroState &after) const
    {
        const bool levelChanged = kvplay::checkpointLevel() != level || kvplay::winShown();
        if (levelChanged)
            return goal == Goal::Level ? Reached : Failed;
        if (!after.present || after.lives < lives) {
            if (!after.present || after.lives != lives - 1)
                return Failed;
            const kvplay::Loss loss = kvplay::lossAt(before.x, before.y);
            const bool wanted = (goal == Goal::Fall && loss == kvplay::Loss::Fall)
                                || (goal == Goal::Mole && loss == kvplay::Loss::Mole)
                                || (goal == Goal::Arrow && loss == kvplay::Loss::Arrow);
            return wanted ? Reached : Failed;
        }
        // Out of the world without a life lost (over the left wall, or down
        // a side after leaving over the top) the hero falls for ever.
        const kv::Box world = kv::WorldManager::instance().getBoundary();
        if (after.x < world.corner.x - 2 || after.x > world.corner.x + world.width + 2
            || after.y > world.corner.y + world.height + 2)
            return Failed;
        return Running;
    }
};

// --- Held keys and random key sequences -------------------------------------

struct Held {
    bool a = false;
    bool d = false;
    bool space = false;
};

Held heldFrom(const Script &script)
{
    Held held;
    for (kv::KeyCode key : kvplay::heldAfter(script)) {
        held.a = held.a || key == kv::KeyCode::A;
        held.d = held.d || key == kv::KeyCode::D;
        held.space = held.space || key == kv::KeyCode::Space;
    }
    return held;
}

/// Random keys for steps 1..length, starting from what is held: A, D or
/// neither, changing every 1 to 20 steps, and Space down for 1 to 58 steps
/// (a full charge takes 55) with 1 to 30 steps between.
Script randomKeys(std::mt19937 &rng, Held held, int length)
{
    Script keys;
    auto uniform = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    auto set = [&keys](int step, kv::KeyCode key, bool &isDown, bool down) {
        if (isDown != down)
            keys.push_back({step, key, down ? Move::Down : Move::Up});
        isDown = down;
    };
    int nextSide = uniform(1, 12);
    int nextSpace = held.space ? uniform(1, 60) : uniform(1, 30);
    for (int step = 1; step <= length; ++step) {
        if (step == nextSide) {
            const int side = uniform(-1, 1);
            set(step, kv::KeyCode::A, held.a, side < 0);
            set(step, kv::KeyCode::D, held.d, side > 0);
            nextSide = step + uniform(1, 20);
        }
        if (step == nextSpace) {
            set(step, kv::KeyCode::Space, held.space, !held.space);
            nextSpace = step + (held.space ? uniform(1, 58) : uniform(1, 30));
        }
    }
    return keys;
}

Script shifted(const Script &keys, int by, int upToStep)
{
    Script moved;
    for (const KeyEvent &event : keys) {
        if (event.step <= upToStep)
            moved.push_back({event.step + by, event.key, event.move});
    }
    return moved;
}

Script joined(const Script &head, const Script &tail)
{
    Script all = head;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

// --- The archive of cells ----------------------------------------------------

struct CellKey {
    int cx, cy, ground, time;
    bool operator<(const CellKey &o) const
    {
        return std::tie(cx, cy, ground, time) < std::tie(o.cx, o.cy, o.ground, o.time);
    }
};

struct Cell {
    Script keys;
    int length = 0; // steps from the stage start
    float x = 0, y = 0;
    int chosen = 0;
};

// One visit to a cell during a rollout, written by the child into shared memory.
struct Visit {
    int step;
    int status;
    float x, y;
    int ground;
};

struct Options {
    std::vector<Goal> goals = {Goal::Level}; // one stage after the other
    bool losses = false;                     // the stages before come from the losing plan
    int stage = 0;                           // 0: the first stage of the win not yet known
    double seconds = 600;
    unsigned seed = 1;
    int jobs = 2;
    int rolloutSteps = 300;
    float cellSize = 3;
    int timeCell = -1; // steps per time bucket, 0 for none, -1: 60 for a fall (it waits for the bats), else none
    int maxLength = 3000;
    double simplifySeconds = 120;
    int tries = 1; // searches per stage, each with the next seed; the simplest script wins
    std::vector<Stage> extra;
    int trace = 0;
    std::string traceText;
};

class Search {
public:
    /// carried: the keys held at the stage start, as presses.
    Search(const Options &options, Goal goal, const Script &carried, int stageLevel, int stageLives)
        : options(options), goal(goal), carried(carried), rng(options.seed), watch{goal, stageLevel, stageLives},
          timeCell(options.timeCell >= 0 ? options.timeCell
                   : goal == Goal::Fall  ? 60
                                         : 0)
    {
        slotVisits = static_cast<std::size_t>(options.rolloutSteps);
        const std::size_t bytes = sizeof(Visit) * slotVisits * static_cast<std::size_t>(options.jobs);
        void *memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            std::fprintf(stderr, "kv-solve: no shared memory\n");
            std::exit(1);
        }
        visits = static_cast<Visit *>(memory);
        visitBytes = bytes;
        slots.resize(static_cast<std::size_t>(options.jobs));
    }

    ~Search() { munmap(visits, visitBytes); }
    Search(const Search &) = delete;
    Search &operator=(const Search &) = delete;

    /// Runs in the process that stands at the stage start. True with the
    /// winning keys and their last step on success.
    bool run(Script &winning, int &endStep)
    {
        const HeroState start = heroState();
        addCell(Script(), 0, start.x, start.y, start.onGround);
        const auto began = std::chrono::steady_clock::now();
        long tried = 0;
        bool solved = false;
        std::size_t next = 0;
        for (;;) {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            const bool timeUp = elapsed > options.seconds;
            for (std::size_t slot = 0; slot < slots.size() && !solved && !timeUp; ++slot) {
                if (slots[slot].pid <= 0)
                    launch(slot);
            }
            // Children are taken in launch order, so a seed always gives the same search.
            Slot &slot = slots[next];
            const std::size_t index = next;
            next = (next + 1) % slots.size();
            if (slot.pid <= 0)
                break;
            waitpid(slot.pid, nullptr, 0);
            slot.pid = 0;
            ++tried;
            if (!solved && merge(slot, visits + index * slotVisits, winning, endStep))
                solved = true;
            if (tried % 500 == 0 || (solved && !anyRunning()))
                report(tried, elapsed, solved);
            if ((solved || timeUp) && !anyRunning())
                break;
        }
        return solved;
    }

private:
    struct Slot {
        pid_t pid = 0;
        CellKey from{};
        Cell start; // the cell as it was at launch: a shorter way to it may come meanwhile
        Script tail;
    };

    const Options &options;
    Goal goal;
    Script carried;
    std::mt19937 rng;
    GoalWatch watch; // judges from the stage start, wherever a rollout begins
    int timeCell;
    std::map<CellKey, Cell> cells;
    std::vector<Slot> slots;
    Visit *visits = nullptr;
    std::size_t visitBytes = 0;
    std::size_t slotVisits = 0;
    float bestY = 1e9f;
    float bestProgress = -1e9f;

    bool anyRunning() const
    {
        for (const Slot &slot : slots) {
            if (slot.pid > 0)
                return true;
        }
        return false;
    }

    CellKey keyOf(float x, float y, bool ground, int length) const
    {
        return {static_cast<int>(std::floor(x / options.cellSize)), static_cast<int>(std::floor(y / options.cellSize)),
                ground ? 1 : 0, timeCell > 0 ? length / timeCell : 0};
    }

    void addCell(const Script &keys, int length, float x, float y, bool ground)
    {
        const CellKey key = keyOf(x, y, ground, length);
        auto found = cells.find(key);
        if (found != cells.end() && found->second.length <= length)
            return;
        Cell &cell = cells[key];
        cell.keys = keys;
        cell.length = length;
        cell.x = x;
        cell.y = y;
        bestY = std::min(bestY, y);
        bestProgress = std::max(bestProgress, progress(x, y));
    }

    // How far a place is along the way: up for a level, up and right (over
    // the right wall, the only way out of the world that costs a life) for a fall.
    float progress(float x, float y) const { return goal == Goal::Fall ? 0.7f * x - y : -y; }

    // Favours high cells, then cells seldom picked.
    CellKey pickCell()
    {
        std::vector<std::pair<double, CellKey>> weights;
        double total = 0;
        for (const auto &entry : cells) {
            const Cell &cell = entry.second;
            if (cell.length + options.rolloutSteps > options.maxLength)
                continue;
            const double height = std::exp((progress(cell.x, cell.y) - bestProgress) / 8.0);
            const double weight = (0.1 + height) / std::sqrt(1.0 + cell.chosen);
            total += weight;
            weights.push_back({weight, entry.first});
        }
        if (weights.empty())
            return cells.begin()->first;
        double at = std::uniform_real_distribution<double>(0, total)(rng);
        for (const auto &entry : weights) {
            at -= entry.first;
            if (at <= 0)
                return entry.second;
        }
        return weights.back().second;
    }

    // A child replays the cell's keys, then the random tail, and writes down
    // every step's hero into the slot's shared memory.
    void launch(std::size_t index)
    {
        Slot &slot = slots[index];
        slot.from = pickCell();
        Cell &cell = cells[slot.from];
        ++cell.chosen;
        slot.start = cell;
        slot.tail = randomKeys(rng, heldFrom(joined(carried, cell.keys)), options.rolloutSteps);
        Visit *out = visits + index * slotVisits;
        std::memset(out, 0, sizeof(Visit) * slotVisits);
        slot.pid = fork();
        if (slot.pid < 0) {
            std::perror("kv-solve: fork");
            std::exit(1);
        }
        if (slot.pid == 0) {
            kvplay::playSteps(cell.keys, cell.length);
            rollout(slot.tail, out);
        }
    }

    [[noreturn]] void rollout(const Script &tail, Visit *out) const
    {
        std::size_t next = 0;
        HeroState before = heroState();
        for (int step = 1; step <= options.rolloutSteps; ++step) {
            Script now;
            while (next < tail.size() && tail[next].step == step)
                now.push_back({1, tail[next].key, tail[next++].move});
            kvplay::playSteps(now, 1);
            const HeroState after = heroState();
            const Status status = watch.judge(before, after);
            out[step - 1] = {step, status, after.x, after.y, after.onGround ? 1 : 0};
            if (status != Running)
                break;
            before = after;
        }
        _exit(0);
    }

    bool merge(const Slot &slot, const Visit *out, Script &winning, int &endStep)
    {
        const Cell &from = slot.start;
        for (std::size_t i = 0; i < slotVisits && out[i].step > 0; ++i) {
            const Visit &visit = out[i];
            if (visit.status == Failed)
                break;
            const Script keys = joined(from.keys, shifted(slot.tail, from.length, visit.step));
            const int length = from.length + visit.step;
            if (visit.status == Reached) {
                winning = keys;
                endStep = length;
                return true;
            }
            addCell(keys, length, visit.x, visit.y, visit.ground != 0);
        }
        return false;
    }

    void report(long tried, double elapsed, bool done) const
    {
        std::fprintf(stderr, "%s%ld rollouts, %zu cells, highest y %.1f, %.0f s\n", done ? "solved: " : "", tried,
                     cells.size(), bestY, elapsed);
    }
};

// --- Making a found script short and readable -------------------------------

/// Plays keys from the stage start in a child: the step at which the goal was
/// reached, or -1 (failed, or not within maxSteps).
class Judge {
public:
    explicit Judge(const GoalWatch &watch) : watch(watch)
    {
        void *memory = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            std::fprintf(stderr, "kv-solve: no shared memory\n");
            std::exit(1);
        }
        result = static_cast<int *>(memory);
    }

    ~Judge() { munmap(result, sizeof(int)); }
    Judge(const Judge &) = delete;
    Judge &operator=(const Judge &) = delete;

    int reachedAt(const Script &keys, int maxSteps)
    {
        ++runs;
        *result = -1;
        const pid_t child = fork();
        if (child < 0) {
            std::perror("kv-solve: fork");
            std::exit(1);
        }
        if (child == 0) {
            HeroState before = heroState();
            std::size_t next = 0;
            for (int step = 1; step <= maxSteps; ++step) {
                Script now;
                while (next < keys.size() && keys[next].step == step)
                    now.push_back({1, keys[next].key, keys[next++].move});
                kvplay::playSteps(now, 1);
                const HeroState after = heroState();
                const Status status = watch.judge(before, after);
                if (status == Reached)
                    *result = step;
                if (status != Running)
                    break;
                before = after;
            }
            _exit(0);
        }
        waitpid(child, nullptr, 0);
        return *result;
    }

    long runs = 0;

private:
    GoalWatch watch;
    int *result = nullptr;
};

/// The index of the next event of the same key after index at, or -1.
int nextOfKey(const Script &keys, std::size_t at)
{
    for (std::size_t i = at + 1; i < keys.size(); ++i) {
        if (keys[i].key == keys[at].key)
            return static_cast<int>(i);
    }
    return -1;
}

Script without(const Script &keys, int a, int b)
{
    Script fewer;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (i != a && i != b)
            fewer.push_back(keys[i]);
    }
    return fewer;
}

/// Every event from index first on, by steps earlier (never before the event ahead).
Script pulledIn(const Script &keys, std::size_t first, int steps)
{
    Script moved = keys;
    const int floor = first == 0 ? 1 : keys[first - 1].step;
    if (keys[first].step - steps < floor)
        return Script();
    for (std::size_t i = first; i < moved.size(); ++i)
        moved[i].step -= steps;
    return moved;
}

/// The one event at index i, by steps earlier (never before the event ahead).
Script movedEarlier(const Script &keys, std::size_t i, int steps)
{
    const int floor = i == 0 ? 1 : keys[i - 1].step;
    if (keys[i].step - steps < floor)
        return Script();
    Script moved = keys;
    moved[i].step -= steps;
    return moved;
}

/// True when every key goes down and up in turn, from what is held at the start.
bool alternates(const Script &carried, const Script &keys)
{
    std::map<int, bool> down;
    for (const KeyEvent &event : carried)
        down[static_cast<int>(event.key)] = true;
    for (const KeyEvent &event : keys) {
        bool &isDown = down[static_cast<int>(event.key)];
        if (isDown == (event.move == Move::Down))
            return false;
        isDown = !isDown;
    }
    return true;
}

/// The last event of the key, a release, by steps earlier among the others,
/// but not before the key's press.
Script releasedEarlier(const Script &keys, kv::KeyCode key, int steps)
{
    int last = -1;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (keys[i].key == key)
            last = i;
    }
    if (last <= 0 || keys[last].move != Move::Up)
        return Script();
    KeyEvent release = keys[last];
    release.step -= steps;
    Script moved = without(keys, last, -1);
    for (const KeyEvent &event : moved) {
        if (event.key == key && event.step > release.step)
            return Script();
    }
    if (release.step < 1)
        return Script();
    auto at = std::upper_bound(moved.begin(), moved.end(), release,
                               [](const KeyEvent &a, const KeyEvent &b) { return a.step < b.step; });
    moved.insert(at, release);
    return moved;
}

/// Drops key holds and single events, and moves events earlier, alone or with
/// all that follow them, as long as the goal is still reached no later than
/// before; then lets go of every key left down.
void simplify(Judge &judge, const Script &carried, Script &keys, int &endStep, double seconds)
{
    auto began = std::chrono::steady_clock::now();
    auto timeLeft = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() < seconds;
    };
    bool keepReleases = false;
    auto tryCandidate = [&](const Script &candidate) {
        if (!alternates(carried, candidate))
            return false;
        if (keepReleases && kvplay::heldAfter(candidate).size() > kvplay::heldAfter(keys).size())
            return false;
        const int reached = judge.reachedAt(candidate, endStep);
        if (reached < 0)
            return false;
        // Keys after the stage's end are never sent: they go, unless they are
        // the releases that must stay.
        const bool keysAfterEnd = !candidate.empty() && candidate.back().step > reached;
        if (keysAfterEnd && keepReleases)
            return false;
        keys = kvplay::upTo(candidate, reached);
        endStep = reached;
        return true;
    };
    bool changed = true;
    while (changed && timeLeft()) {
        changed = false;
        // A press with its release, or a release with the press again after it.
        for (std::size_t i = 0; i < keys.size() && timeLeft(); ++i) {
            if (tryCandidate(without(keys, static_cast<int>(i), nextOfKey(keys, i)))) {
                changed = true;
                --i;
            }
        }
        for (std::size_t i = 0; i < keys.size() && timeLeft(); ++i) {
            if (tryCandidate(without(keys, static_cast<int>(i), -1))) {
                changed = true;
                --i;
            }
        }
        for (std::size_t i = 0; i < keys.size() && timeLeft(); ++i) {
            for (int steps : {64, 16, 4, 1}) {
                const Script moved = movedEarlier(keys, i, steps);
                if (!moved.empty() && tryCandidate(moved)) {
                    changed = true;
                    break;
                }
            }
        }
        for (std::size_t i = 0; i < keys.size() && timeLeft(); ++i) {
            for (int steps : {32, 16, 8, 4, 2, 1}) {
                const Script moved = pulledIn(keys, i, steps);
                if (!moved.empty() && tryCandidate(moved)) {
                    changed = true;
                    break;
                }
            }
        }
    }
    // Keys left down are let go in the last step, which changes nothing (the
    // hero has taken its velocity for that step already), then as early as
    // they can be, so a stage leaves no key held for the next one.
    const std::vector<kv::KeyCode> held = kvplay::heldAfter(keys);
    Script released = keys;
    for (kv::KeyCode key : held)
        released.push_back({endStep, key, Move::Up});
    if (!tryCandidate(released))
        return;
    keepReleases = true;
    began = std::chrono::steady_clock::now();
    for (kv::KeyCode key : held) {
        for (int steps : {256, 64, 16, 4, 1}) {
            while (timeLeft()) {
                const Script moved = releasedEarlier(keys, key, steps);
                if (moved.empty() || !tryCandidate(moved))
                    break;
            }
        }
    }
}

// --- Command line ------------------------------------------------------------

bool parseStage(const std::string &text, Stage &stage)
{
    const std::size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        return false;
    stage.endStep = std::atoi(text.c_str() + slash + 1);
    return kvplay::fromText(text.substr(0, slash), stage.keys) && stage.endStep > 0;
}

bool goalNamed(const std::string &name, Goal &goal)
{
    const std::pair<const char *, Goal> names[] = {
        {"level", Goal::Level}, {"fall", Goal::Fall}, {"mole", Goal::Mole}, {"arrow", Goal::Arrow}};
    for (const auto &named : names) {
        if (name == named.first) {
            goal = named.second;
            return true;
        }
    }
    return false;
}

bool parseOptions(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((arg == "--goal" || arg == "--goals") && hasValue) {
            options.goals.clear();
            std::string list = argv[++i];
            for (std::size_t start = 0; start <= list.size();) {
                std::size_t comma = list.find(',', start);
                if (comma == std::string::npos)
                    comma = list.size();
                Goal goal;
                if (!goalNamed(list.substr(start, comma - start), goal))
                    return false;
                options.goals.push_back(goal);
                start = comma + 1;
            }
        } else if (arg == "--plan" && hasValue) {
            const std::string plan = argv[++i];
            if (plan != "win" && plan != "losses")
                return false;
            options.losses = plan == "losses";
        } else if (arg == "--stage" && hasValue) {
            options.stage = std::atoi(argv[++i]);
        } else if (arg == "--seconds" && hasValue) {
            options.seconds = std::atof(argv[++i]);
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<unsigned>(std::atol(argv[++i]));
        } else if (arg == "--tries" && hasValue) {
            options.tries = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--simplify" && hasValue) {
            options.simplifySeconds = std::atof(argv[++i]);
        } else if (arg == "--jobs" && hasValue) {
            options.jobs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--rollout-steps" && hasValue) {
            options.rolloutSteps = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--cell" && hasValue) {
            options.cellSize = static_cast<float>(std::atof(argv[++i]));
        } else if (arg == "--time-cell" && hasValue) {
            options.timeCell = std::atoi(argv[++i]);
        } else if (arg == "--prefix" && hasValue) {
            Stage stage;
            if (!parseStage(argv[++i], stage))
                return false;
            options.extra.push_back(stage);
        } else if (arg == "--trace" && hasValue) {
            options.trace = std::atoi(argv[++i]);
        } else if (options.trace > 0 && arg[0] != '-') {
            options.traceText = arg;
        } else {
            return false;
        }
    }
    return true;
}

/// The start and the known levels before the stage, then the extra stages.
const std::vector<Stage> &planOf(const Options &options) { return options.losses ? kvplay::LOSSES : kvplay::WIN; }

/// The start and the plan's stages before the given one, then the extra stages.
std::vector<Stage> prefixFor(const Options &options, int stage)
{
    const std::vector<Stage> &plan = planOf(options);
    std::vector<Stage> prefix = {kvplay::START};
    for (int known = 1; known < stage && known <= static_cast<int>(plan.size()); ++known)
        prefix.push_back(plan[known - 1]);
    prefix.insert(prefix.end(), options.extra.begin(), options.extra.end());
    return prefix;
}

void trace(const Script &keys, int steps)
{
    std::size_t next = 0;
    for (int step = 1; step <= steps; ++step) {
        Script now;
        while (next < keys.size() && keys[next].step == step)
            now.push_back({1, keys[next].key, keys[next++].move});
        kvplay::playSteps(now, 1);
        const HeroState hero = heroState();
        std::fprintf(out, "%4d %-14s x %7.2f y %7.2f vx %5.2f vy %6.2f %s lives %d level %d\n", step,
                     kvplay::toText(now).c_str(), hero.x, hero.y, hero.vx, hero.vy, hero.onGround ? "ground" : "air   ",
                     hero.lives, kvplay::checkpointLevel());
        if (!hero.present)
            break;
    }
}

} // namespace

/// Searches the stage that starts here, prints its table, and plays it, so
/// that the process then stands at the start of the next stage.
bool solveStage(const Options &options, Goal goal, int stage, Script &carried)
{
    if (!carried.empty())
        std::fprintf(stderr, "stage %d, held from before: %s\n", stage, kvplay::toText(carried).c_str());
    const GoalWatch watch{goal, kvplay::checkpointLevel(), heroState().lives};
    const auto began = std::chrono::steady_clock::now();
    Script keys;
    int endStep = 0;
    double searched = 0;
    for (int attempt = 0; attempt < options.tries; ++attempt) {
        Options tried = options;
        tried.seed = options.seed + static_cast<unsigned>(attempt);
        const auto started = std::chrono::steady_clock::now();
        Search search(tried, goal, carried, watch.level, watch.lives);
        Script found;
        int foundEnd = 0;
        if (!search.run(found, foundEnd))
            continue;
        searched += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "seed %u: %zu events, %d steps; simplifying\n", tried.seed, found.size(), foundEnd);
        Judge judge(watch);
        simplify(judge, carried, found, foundEnd, options.simplifySeconds);
        std::fprintf(stderr, "seed %u: simplified to %zu events, %d steps with %ld runs\n", tried.seed, found.size(),
                     foundEnd, judge.runs);
        if (judge.reachedAt(found, foundEnd) != foundEnd) {
            std::fprintf(stderr, "seed %u: the keys do not replay; dropped\n", tried.seed);
            continue;
        }
        // The fewest keys make the most readable table; then the fewest steps.
        if (endStep == 0 || found.size() < keys.size() || (found.size() == keys.size() && foundEnd < endStep)) {
            keys = found;
            endStep = foundEnd;
        }
    }
    if (endStep == 0) {
        std::fprintf(stderr, "kv-solve: no script found for stage %d\n", stage);
        return false;
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(out, "    // stage %d: %d steps (searched %.0f s, %.0f s in all)\n    {{\n%s     },\n     %d},\n",
                 stage, endStep, searched, total, kvplay::toTable(keys, "         ").c_str(), endStep);
    std::fprintf(out, "    // %s / %d\n", kvplay::toText(keys).c_str(), endStep);
    std::fflush(out);

    kvplay::playSteps(keys, endStep);
    Script all = carried;
    all.insert(all.end(), keys.begin(), keys.end());
    carried.clear();
    for (kv::KeyCode key : kvplay::heldAfter(all))
        carried.push_back({0, key, Move::Down});
    return true;
}

int main(int argc, char **argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: kv-solve [--plan win|losses] [--stage N] [--goals level|mole|arrow|fall,...]\n"
            "                [--seconds S] [--simplify S] [--seed N] [--tries N] [--jobs N] [--rollout-steps N]\n"
            "                [--cell C] [--time-cell T] [--prefix \"KEYS / END\"]...\n"
            "       kv-solve --trace N [--plan win|losses] [--prefix \"KEYS / END\"]... [KEYS]\n");
        return 2;
    }
    // The game writes its diagnostics to the standard output; ours go to a copy of it.
    out = fdopen(dup(STDOUT_FILENO), "w");
    if (!out || !std::freopen("/dev/null", "w", stdout))
        return 1;

    if (!startGame()) {
        std::fprintf(stderr, "kv-solve: cannot start the game in a scratch directory\n");
        return 1;
    }
    const std::vector<Stage> &plan = planOf(options);
    const int stage = options.trace > 0   ? options.trace
                      : options.stage > 0 ? options.stage
                                          : static_cast<int>(plan.size()) + 1;
    Script played; // every key of the stages before, for what is still held
    for (const Stage &known : prefixFor(options, stage)) {
        kvplay::playSteps(known.keys, known.endStep);
        const Script keys = kvplay::upTo(known.keys, known.endStep);
        played.insert(played.end(), keys.begin(), keys.end());
    }
    Script carried;
    for (kv::KeyCode key : kvplay::heldAfter(played))
        carried.push_back({0, key, Move::Down});

    int status = 0;
    if (options.trace > 0) {
        Script keys;
        if (!options.traceText.empty() && !kvplay::fromText(options.traceText, keys)) {
            std::fprintf(stderr, "kv-solve: cannot read the keys\n");
            status = 2;
        } else {
            int steps = 600;
            if (options.traceText.empty() && stage <= static_cast<int>(plan.size())) {
                keys = plan[stage - 1].keys;
                steps = plan[stage - 1].endStep;
            } else if (!keys.empty()) {
                steps = keys.back().step + 200;
            }
            trace(keys, steps);
        }
    } else {
        for (std::size_t i = 0; i < options.goals.size() && status == 0; ++i) {
            if (!solveStage(options, options.goals[i], stage + static_cast<int>(i), carried))
                status = 1;
        }
    }
    std::fflush(out);
    kv::GameManager::instance().stop();
    return status;
}
