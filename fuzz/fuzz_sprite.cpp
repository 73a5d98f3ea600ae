// libFuzzer target: any bytes as a sprite file, plain or many-coloured. The
// loader must neither crash nor take memory out of proportion to the file (the
// run's memory limit), and a sprite it accepts must hold what its header said.

#include "ResourceManager.h"
#include "Sprite.h"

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

/// Every frame has the sprite's size and, when many-coloured, a cell for each
/// place; a plain frame a byte for each. A few frames are asked, first and last.
bool framesAsPromised(const kv::Sprite &sprite)
{
    const int count = sprite.getFrameCount();
    if (count < 1 || count > sprite.getMaxFrameCount())
        return false;
    for (int index : {0, count / 2, count - 1}) {
        const kv::Frame frame = sprite.getFrame(index);
        const std::size_t cells =
            static_cast<std::size_t>(sprite.getWidth()) * static_cast<std::size_t>(sprite.getHeight());
        if (frame.getWidth() != sprite.getWidth() || frame.getHeight() != sprite.getHeight())
            return false;
        const std::size_t held = frame.hasColours() ? frame.getCells().size() : frame.getCharacters().size();
        if (held != cells)
            return false;
        const kv::ConsoleCell last = frame.getCell(sprite.getWidth() - 1, sprite.getHeight() - 1);
        if (frame.hasColours() && last != frame.getCells().back())
            return false;
    }
    return true;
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
        if (!sprite || !framesAsPromised(*sprite))
            __builtin_trap();
    }
    resources.stop();
    return 0;
}
