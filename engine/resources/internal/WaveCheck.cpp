#include "WaveCheck.h"

#include "Path.h"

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

enum class Walk { FoundData, DataTooLarge, DataBeforeFormat, BadFormat, TooManyChannels, NoData };

std::uint16_t read16(const unsigned char *bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

/// The format chunk's fields that decoders divide by (no channels, no samples
/// per second, or samples of less than a byte make them divide by 0) and the
/// channel count they size their tables by.
Walk formatFault(std::FILE *file, long offset, const Chunk &chunk)
{
    constexpr std::uint32_t PCM_FORMAT_SIZE = 16;
    unsigned char fields[PCM_FORMAT_SIZE];
    if (chunk.size < PCM_FORMAT_SIZE || !readAt(file, offset + CHUNK_HEADER_SIZE, fields, sizeof fields))
        return Walk::BadFormat;
    const std::uint16_t channels = read16(fields + 2);
    const std::uint32_t sampleRate = read16(fields + 4) | static_cast<std::uint32_t>(read16(fields + 6)) << 16;
    const std::uint16_t bitsPerSample = read16(fields + 14);
    if (channels == 0 || sampleRate == 0 || bitsPerSample < 8)
        return Walk::BadFormat;
    // Refused before any decoder sees the file: SFML 3's WAV reader reads a
    // channel map of 20 entries for every channel a file claims, past its end
    // from 21 on, and refuses more than 254 as a format it cannot decode.
    return channels > MOST_AUDIO_CHANNELS ? Walk::TooManyChannels : Walk::FoundData;
}

/// Walks the chunks up to the first data chunk. A chunk other than data that
/// claims more than the file holds ends the walk: a reader cannot get past it.
Walk walkChunks(std::FILE *file, long fileSize, bool padOddChunks)
{
    long offset = RIFF_HEADER_SIZE;
    bool formatSeen = false;
    Chunk chunk{};
    while (readChunkHeader(file, offset, chunk)) {
        const long long end = static_cast<long long>(offset) + CHUNK_HEADER_SIZE + chunk.size;
        if (std::memcmp(chunk.id, "data", 4) == 0) {
            if (!formatSeen)
                return Walk::DataBeforeFormat;
            return end > fileSize ? Walk::DataTooLarge : Walk::FoundData;
        }
        if (end > fileSize)
            return Walk::NoData;
        if (std::memcmp(chunk.id, "fmt ", 4) == 0) {
            const Walk fault = formatFault(file, offset, chunk);
            if (fault != Walk::FoundData)
                return fault;
            formatSeen = true;
        }
        offset = static_cast<long>(end + (padOddChunks ? (chunk.size & 1U) : 0U));
    }
    return Walk::NoData;
}

const char *faultOf(Walk walk)
{
    switch (walk) {
    case Walk::DataTooLarge: return "its data chunk claims more bytes than the file holds";
    case Walk::DataBeforeFormat: return "its data chunk comes before its format chunk";
    case Walk::BadFormat: return "its format chunk has no channels, no sample rate or samples under 8 bits";
    case Walk::TooManyChannels: return "it has more than 8 channels";
    case Walk::NoData: return "it has no data chunk";
    case Walk::FoundData: break;
    }
    return nullptr;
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
    // byte, so the chunks are walked both ways. Neither may find anything a
    // reader would trip on, and one must find the samples.
    const Walk unpadded = walkChunks(file, fileSize, false);
    const Walk padded = walkChunks(file, fileSize, true);
    for (Walk walk : {unpadded, padded})
        if (walk != Walk::FoundData && walk != Walk::NoData)
            return faultOf(walk);
    if (unpadded == Walk::NoData && padded == Walk::NoData)
        return faultOf(Walk::NoData);
    return nullptr;
}

const char *waveFileFault(const std::string &path)
{
    if (isPresentButNotRegularFile(path))
        return "it is not a regular file";
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "it cannot be opened";
    const char *fault = waveFileFault(file);
    std::fclose(file);
    return fault;
}

} // namespace kv
