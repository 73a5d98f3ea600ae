// libFuzzer target: any bytes as a sprite file. The loader must neither crash
// nor take memory out of proportion to the file (the run's memory limit).

#include "ResourceManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

/// A file of the fuzzer's own, since the loader reads sprites by name.
const std::string &inputFile()
{
    static const std::string path = "/tmp/kv-fuzz-sprite-" + std::to_string(getpid()) + ".txt";
    return path;
}

bool writeInput(const std::uint8_t *data, std::size_t size)
{
    std::FILE *file = std::fopen(inputFile().c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The loader's messages would drown the fuzzer's own.
    std::cout.setstate(std::ios::badbit);
    std::cerr.setstate(std::ios::badbit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (!writeInput(data, size))
        return 0;
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    if (resources.loadSprite(inputFile(), "fuzz") == 0) {
        const kv::Sprite *sprite = resources.getSprite("fuzz");
        if (!sprite)
            __builtin_trap();
    }
    resources.stop();
    return 0;
}
