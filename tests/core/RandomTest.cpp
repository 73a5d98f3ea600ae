// The engine's generator gives glibc's rand() sequence on every system.
#include "Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// glibc's first draws for a few seeds, so that systems with another C library check the same.
struct KnownStart {
    std::uint32_t seed;
    std::vector<int> draws;
};
// Fixed values rather than calls to std::rand, so these checks hold on systems whose own rand
// gives another sequence.
const KnownStart KNOWN[] = {
    {1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
    {0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}}, // 0 is taken as 1
    {42, {71876166, 708592740, 1483128881, 907283241, 442951012}},
    {4294967295u, {254925627, 1205188300, 366127624, 1401405153, 76053476}},
};

} // namespace

TEST(Random, StartsAsGlibcDoesForKnownSeeds)
{
    for (const KnownStart &known : KNOWN) {
        kv::Random generator(known.seed);
        for (std::size_t i = 0; i < known.draws.size(); ++i)
            EXPECT_EQ(generator.next(), known.draws[i]) << "seed " << known.seed << " draw " << i;
    }
    // A default-constructed generator starts as seed 1 does: its first draw is the first value of
    // the seed 1 row.
    kv::Random unseeded;
    EXPECT_EQ(unseeded.next(), 1804289383);
}

#ifdef __GLIBC__
TEST(Random, GivesTheHostCLibrarysSequenceForManySeeds)
{
    const std::uint32_t seeds[] = {0,     1,     2,           3,           7,           42,          1000,
                                   12345, 65535, 2147483647u, 2147483648u, 3000000000u, 4294967295u, 0xdeadbeefu};
    for (std::uint32_t seed : seeds) {
        // Compiled only under glibc, where std::rand is the sequence the engine copies; seeding
        // both with the same value lets every draw be compared directly.
        std::srand(seed);
        kv::Random generator(seed);
        for (int i = 0; i < 20000; ++i) {
            const int expected = std::rand();
            // ASSERT ends the test at the first mismatch, so one wrong seed reports one line
            // instead of up to 20000.
            ASSERT_EQ(generator.next(), expected) << "seed " << seed << " draw " << i;
        }
    }
}
#endif

TEST(Random, ASavedStateRepeatsTheSequenceAndABadOneIsRefused)
{
    kv::Random generator(99);
    for (int i = 0; i < 100; ++i)
        (void)generator.next();
    // Saved after 100 draws, so the restore is tested from the middle of the sequence and not just
    // after seeding.
    const kv::Random::State saved = generator.getState();
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(generator.next());
    ASSERT_EQ(generator.setState(saved), 0);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(generator.next(), first[static_cast<std::size_t>(i)]);

    kv::Random::State bad = saved;
    // A position equal to STATE_WORDS is out of range: setState must return -1 and leave the
    // generator's state unchanged.
    bad.position = kv::Random::STATE_WORDS;
    const kv::Random::State before = generator.getState();
    EXPECT_EQ(generator.setState(bad), -1);
    EXPECT_EQ(generator.getState(), before);
}

TEST(Random, TheSharedGeneratorIsWhatRandAndSrandUse)
{
    // kv::srand seeds the shared generator and kv::rand draws from it, so the first shared draw
    // matches five's first and the next call on shared() matches five's second.
    kv::srand(5);
    kv::Random five(5);
    EXPECT_EQ(kv::rand(), five.next());
    EXPECT_EQ(kv::Random::shared().next(), five.next());
}
