#include "Random.h"

namespace kv {

namespace {
// The lag of the feedback: each word is the sum of those 3 and 31 draws back.
constexpr int SHORT_LAG = 3;
// The seeding's first outputs are still close to the seed and are thrown away.
constexpr int DISCARDED_DRAWS = 10 * Random::STATE_WORDS;

/// The minimal standard generator's step, 16807 × word mod 2^31 - 1, computed
/// by Schrage's method so that no product leaves 32 bits.
std::int32_t minimalStandardStep(std::int32_t word)
{
    const std::int32_t high = word / 127773;
    const std::int32_t low = word % 127773;
    std::int32_t next = 16807 * low - 2836 * high;
    if (next < 0)
        next += 2147483647;
    return next;
}
} // namespace

Random::Random() : Random(1) {}

Random::Random(std::uint32_t seedValue) { seed(seedValue); }

void Random::seed(std::uint32_t seedValue)
{
    if (seedValue == 0)
        seedValue = 1;
    // The C library reads the seed as a signed 32-bit word.
    auto word = static_cast<std::int32_t>(seedValue);
    state.words[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < STATE_WORDS; ++i) {
        word = minimalStandardStep(word);
        state.words[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(word);
    }
    // The first draw replaces the word 3 places in, adding the one before it.
    state.position = SHORT_LAG;
    for (int i = 0; i < DISCARDED_DRAWS; ++i)
        (void)next();
}

int Random::next()
{
    // position indexes the word 31 draws back, which the new word replaces;
    // the one 3 draws back sits 28 places ahead of it in the ring.
    const auto at = [](int index) { return static_cast<std::size_t>(index % STATE_WORDS); };
    const std::uint32_t sum =
        state.words[at(state.position)] + state.words[at(state.position + STATE_WORDS - SHORT_LAG)];
    state.words[at(state.position)] = sum;
    state.position = (state.position + 1) % STATE_WORDS;
    return static_cast<int>(sum >> 1);
}

Random::State Random::getState() const { return state; }

int Random::setState(const State &newState)
{
    if (newState.position < 0 || newState.position >= STATE_WORDS)
        return -1;
    state = newState;
    return 0;
}

Random &Random::shared()
{
    static Random generator;
    return generator;
}

int rand() { return Random::shared().next(); }

void srand(std::uint32_t seedValue) { Random::shared().seed(seedValue); }

} // namespace kv
