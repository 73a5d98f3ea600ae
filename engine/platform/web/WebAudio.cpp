#include "WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kv::web {

namespace {

const char *const UNDECODABLE = "it cannot be decoded";

struct PcmSamples {
    ALenum format = 0;
    ALsizei rate = 0;
    std::vector<char> bytes;
};

std::uint32_t readU32(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint16_t readU16(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

ALenum formatOf(unsigned channels, unsigned bits)
{
    if (channels == 1)
        return bits == 8 ? AL_FORMAT_MONO8 : bits == 16 ? AL_FORMAT_MONO16 : 0;
    if (channels == 2)
        return bits == 8 ? AL_FORMAT_STEREO8 : bits == 16 ? AL_FORMAT_STEREO16 : 0;
    return 0;
}

/// The samples of an 8- or 16-bit PCM WAV file of one or two channels.
bool readWave(const std::string &path, PcmSamples &out)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t size = readU32(file.data() + at + 4);
        const char *body = file.data() + at + 8;
        if (size > file.size() - at - 8)
            return false;
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (readU16(body) != 1)
                return false;
            out.format = formatOf(readU16(body + 2), readU16(body + 14));
            out.rate = static_cast<ALsizei>(readU32(body + 4));
        } else if (std::memcmp(file.data() + at, "data", 4) == 0) {
            out.bytes.assign(body, body + size);
            return out.format != 0 && out.rate > 0;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

} // namespace

bool audioDeviceOpens()
{
    ALCdevice *device = alcOpenDevice(nullptr);
    if (!device)
        return false;
    ALCcontext *context = alcCreateContext(device, nullptr);
    return context && alcMakeContextCurrent(context);
}

WebAudio::~WebAudio() { release(); }

void WebAudio::release()
{
    if (source) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    if (buffer)
        alDeleteBuffers(1, &buffer);
    source = buffer = 0;
}

const char *WebAudio::load(const std::string &path)
{
    release();
    PcmSamples samples;
    if (!readWave(path, samples))
        return UNDECODABLE;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, samples.format, samples.bytes.data(), static_cast<ALsizei>(samples.bytes.size()),
                 samples.rate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    return nullptr;
}

void WebAudio::play(bool loop)
{
    if (!source)
        return;
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
}

void WebAudio::pause()
{
    if (source)
        alSourcePause(source);
}

void WebAudio::stop()
{
    if (source)
        alSourceStop(source);
}

bool WebAudio::isPlaying() const
{
    if (!source)
        return false;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

} // namespace kv::web
