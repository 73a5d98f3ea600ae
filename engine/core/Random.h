#ifndef KV_RANDOM_H
#define KV_RANDOM_H

#include <array>
#include <cstdint>

namespace kv {

/// A pseudo-random generator that gives the same sequence on every system and
/// with every compiler: the additive feedback generator of the GNU C library's
/// rand(), so that a game which drew from rand() keeps its numbers. Like
/// rand(), a generator nobody has seeded behaves as if seeded with 1, and a
/// seed of 0 is taken as 1.
///
/// The engine keeps one generator of its own (shared()), which recordings
/// save and replays restore; kv::rand() and kv::srand() use it.
class Random {
public:
    /// The largest number next() gives: 2^31 - 1, glibc's RAND_MAX.
    static constexpr int MAX = 2147483647;
    /// Words of the generator's state.
    static constexpr int STATE_WORDS = 31;

    /// Everything the generator's next numbers depend on. Copy it out with
    /// getState() and back in with setState() to repeat a sequence.
    struct State {
        /// The generator's table of recent numbers.
        std::array<std::uint32_t, STATE_WORDS> words{};
        /// Where in words the next draw starts, 0 … STATE_WORDS - 1.
        int position = 0;

        /// Same words and position: the same numbers follow.
        bool operator==(const State &other) const { return words == other.words && position == other.position; }
        /// Not the same state.
        bool operator!=(const State &other) const { return !(*this == other); }
    };

    /// Seeded with 1, as rand() is before any srand().
    Random();
    /// Seeded as seed(seed) does.
    explicit Random(std::uint32_t seed);

    /// Starts the sequence srand(seed) starts.
    void seed(std::uint32_t seed);

    /// The next number, 0 … MAX: what rand() gives next.
    int next();

    /// Everything the next numbers depend on, for setState() later.
    [[nodiscard]] State getState() const;
    /// 0; or -1, changing nothing, when the state's position is out of range.
    int setState(const State &state);

    /// The engine's own generator, seeded with 1 until someone seeds it.
    static Random &shared();

private:
    State state;
};

/// The next number of the engine's generator: a rand() that gives glibc's sequence everywhere.
int rand();
/// Seeds the engine's generator: srand() for kv::rand().
void srand(std::uint32_t seed);

} // namespace kv

#endif
