#include "WaveCheck.h"

#include <cstdint>
#include <cstring>

namespace kv {

namespace {

constexpr long RIFF_HEADER_SIZE = 12;
constexpr long CHUNK_HEADER_SIZE = 8;

struct Chunk {
    char id[4];
    std::uint32_t size;
};

/// Reads len bytes at offset; false when the file has fewer.
bool readAt(std::FILE *file, long offset, unsigned char *bytes, std::size_t len)
{
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(bytes, 1, len, file) == len;
}

bool readChunkHeader(std::FILE *file, long offset, Chunk &chunk)
{
    unsigned char bytes[CHUNK_HEADER_SIZE];
    if (!readAt(file, offset, bytes, sizeof bytes))
        return false;
    std::memcpy(chunk.id, bytes, 4);
    chunk.size = static_cast<std::uint32_t>(bytes[4]) | static_cast<std::uint32_t>(bytes[5]) << 8
                 | static_cast<std::uint32_t>(bytes[6]) << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
    return true;
}

bool isWave(std::FILE *file)
{
    unsigned char header[RIFF_HEADER_SIZE];
    return readAt(file, 0, header, sizeof header) && std::memcmp(header, "RIFF", 4) == 0
           && std::memcmp(header + 8, "WAVE", 4) == 0;
}

enum class Walk { FoundData, DataTooLarge, NoData };

/// Walks the chunks up to the first data chunk. A chunk other than data that
/// claims more than the file holds ends the walk: a reader cannot get past it.
Walk walkChunks(std::FILE *file, long fileSize, bool padOddChunks)
{
    long offset = RIFF_HEADER_SIZE;
    Chunk chunk{};
    while (readChunkHeader(file, offset, chunk)) {
        const long long end = static_cast<long long>(offset) + CHUNK_HEADER_SIZE + chunk.size;
        const bool isData = std::memcmp(chunk.id, "data", 4) == 0;
        if (isData)
            return end > fileSize ? Walk::DataTooLarge : Walk::FoundData;
        if (end > fileSize)
            return Walk::NoData;
        offset = static_cast<long>(end + (padOddChunks ? (chunk.size & 1U) : 0U));
    }
    return Walk::NoData;
}

long sizeOf(std::FILE *file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(file);
}

} // namespace

const char *waveFileFault(std::FILE *file)
{
    const long fileSize = sizeOf(file);
    if (fileSize < 0)
        return "its size cannot be read";
    if (!isWave(file))
        return nullptr;
    // Readers differ on whether a chunk of odd size is followed by a pad
    // byte, so the chunks are walked both ways, and neither may find a data
    // chunk larger than the file.
    const Walk unpadded = walkChunks(file, fileSize, false);
    const Walk padded = walkChunks(file, fileSize, true);
    if (unpadded == Walk::DataTooLarge || padded == Walk::DataTooLarge)
        return "its data chunk claims more bytes than the file holds";
    if (unpadded == Walk::NoData && padded == Walk::NoData)
        return "it has no data chunk";
    return nullptr;
}

const char *waveFileFault(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "it cannot be opened";
    const char *fault = waveFileFault(file);
    std::fclose(file);
    return fault;
}

} // namespace kv
