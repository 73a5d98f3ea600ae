// libFuzzer target: any bytes as a sound file. The check must neither crash
// nor hang, and a WAV file it lets through must not make the decoder expect
// more samples than the file's bytes could hold.

#include "WaveCheck.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/System/Err.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

/// Compressed WAV formats hold at most a few samples per byte.
constexpr std::uint64_t MOST_SAMPLES_PER_BYTE = 4;

bool isWave(const std::uint8_t *data, std::size_t size)
{
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The decoder's complaints would drown the fuzzer's own output.
    sf::err().rdbuf(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // fmemopen refuses an empty buffer; an empty file is not a WAV file anyway.
    if (size == 0)
        return 0;
    std::FILE *file = fmemopen(const_cast<std::uint8_t *>(data), size, "rb");
    if (!file)
        return 0;
    const char *fault = kv::waveFileFault(file);
    std::fclose(file);
    if (fault || !isWave(data, size))
        return 0;

    sf::InputSoundFile decoder;
    if (decoder.openFromMemory(data, size) && decoder.getSampleCount() > MOST_SAMPLES_PER_BYTE * size)
        __builtin_trap();
    return 0;
}
