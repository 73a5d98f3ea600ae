// The Windows C library's rand and srand, for loading ahead of glibc
// (LD_PRELOAD): the game's level 3 then comes out on Linux as on Windows, so
// that the solver can search it and the play tests can replay its scripts.
//
//   LD_PRELOAD=build/libkv-windows-rand.so build/kv-solve ...

#include <cstdint>

namespace {
std::uint32_t state = 1; // never seeded is the same as seeded with 1
} // namespace

extern "C" {

void srand(unsigned int seed) { state = seed; }

int rand(void)
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
}

} // extern "C"
