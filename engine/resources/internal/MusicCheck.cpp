#include "MusicCheck.h"

#include "AudioBackend.h"
#include "WaveCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace kv {

namespace {

// Rates from well below telephone quality to well above studio quality.
constexpr unsigned LOWEST_RATE = 1000;
constexpr unsigned HIGHEST_RATE = 384000;
// Read back from the end: enough to reach into the last block of any codec.
constexpr std::uint64_t LAST_FRAMES = 256;

// An Ogg page: a 27-byte header whose last byte counts the segments, a table
// of that many segment sizes, then the segments.
constexpr std::size_t OGG_HEADER_SIZE = 27;
constexpr std::size_t OGG_LARGEST_PAGE = OGG_HEADER_SIZE + 255 + 255 * 255;
constexpr std::size_t OGG_FLAGS_AT = 5;
constexpr std::size_t OGG_SEGMENTS_AT = 26;
constexpr unsigned char OGG_END_OF_STREAM = 0x04;

const char *const CUT_OGG = "it is cut short: its last page does not end the stream";

bool isOggPageEndingWith(const std::vector<unsigned char> &tail, std::size_t at)
{
    if (tail.size() - at < OGG_HEADER_SIZE || std::memcmp(&tail[at], "OggS", 4) != 0 || tail[at + 4] != 0)
        return false;
    const std::size_t table = at + OGG_HEADER_SIZE;
    const std::size_t segments = tail[at + OGG_SEGMENTS_AT];
    if (tail.size() - table < segments)
        return false;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i)
        body += tail[table + i];
    return table + segments + body == tail.size();
}

/// An Ogg stream cut short still decodes, only shorter, and nothing inside
/// it says how long it was: only a last page that ends the stream shows that
/// the file is whole. Other formats pass unread.
const char *oggFileFault(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, "OggS", 4) != 0)
        return nullptr;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return CUT_OGG;
    std::vector<unsigned char> tail(std::min(static_cast<std::size_t>(size), OGG_LARGEST_PAGE));
    in.seekg(size - static_cast<std::streamoff>(tail.size()));
    if (!in.read(reinterpret_cast<char *>(tail.data()), static_cast<std::streamsize>(tail.size())))
        return CUT_OGG;
    // The last page is the one that ends where the file ends.
    for (std::size_t at = tail.size(); at-- > 0;)
        if (isOggPageEndingWith(tail, at))
            return tail[at + OGG_FLAGS_AT] & OGG_END_OF_STREAM ? nullptr : CUT_OGG;
    return CUT_OGG;
}

/// What the decoder makes of the file: its shape, and whether the samples it
/// declares are all there.
const char *streamFault(const std::string &path)
{
    audio::StreamShape shape;
    if (!audio::readShape(path, shape))
        return "it cannot be decoded";
    if (shape.channels == 0)
        return "it has no channels";
    if (shape.channels > MOST_AUDIO_CHANNELS)
        return "it has more than 8 channels";
    if (shape.sampleRate < LOWEST_RATE || shape.sampleRate > HIGHEST_RATE)
        return "its sample rate is not 1000 to 384000 a second";
    if (shape.sampleCount == 0)
        return "it holds no samples";
    const std::uint64_t last = std::min<std::uint64_t>(shape.sampleCount, LAST_FRAMES * shape.channels);
    if (!audio::lastSamplesRead(path, shape.sampleCount, last))
        return "it is cut short: its last samples cannot be read";
    return nullptr;
}

} // namespace

const char *musicFileFault(const std::string &path)
{
    if (const char *fault = waveFileFault(path))
        return fault;
    if (const char *fault = oggFileFault(path))
        return fault;
    return streamFault(path);
}

} // namespace kv
