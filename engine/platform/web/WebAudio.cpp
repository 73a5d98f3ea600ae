// Sounds and music in the browser: PCM WAV and Ogg Vorbis files decoded into
// OpenAL buffers, each played by one source. Music is decoded whole rather
// than streamed: the game's own loop holds the page between its sleeps, so
// nothing would be there to refill a queue of buffers on time, while a whole
// buffer loops in the browser's own audio thread, gaplessly.

#include "AudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kv::audio {

namespace {

// The one fault text the loaders hand back; being a string literal it lives as long as the
// program, so callers may keep the pointer.
const char *const UNDECODABLE = "it cannot be decoded";
// What OpenAL plays here: 8- or 16-bit samples of one or two channels.
constexpr unsigned MOST_PLAYED_CHANNELS = 2;
// Two bytes per sample asks ov_read for 16-bit words; it also becomes bytesPerSample, so
// alFormatOf picks a 16-bit OpenAL format for every Vorbis file.
constexpr int VORBIS_WORD_BYTES = 2;
// Signed samples, which OpenAL's 16-bit formats take.
constexpr int VORBIS_SIGNED = 1;
// ov_read's big-endian flag off: little-endian words, as WebAssembly's memory holds them.
constexpr int VORBIS_LITTLE_ENDIAN = 0;

// Interleaved samples with their shape; a field left at zero means the decoder never found it, and
// readWave refuses such a result.
struct PcmSamples {
    unsigned channels = 0;
    unsigned bytesPerSample = 0;
    unsigned rate = 0;
    std::vector<char> bytes;
};

enum class Format { Wave, Vorbis, Other };

// Chooses by the first four bytes, not by the file's name; a file shorter than four bytes, or one
// that cannot be opened, is Other.
Format formatOf(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    if (!in.read(magic, sizeof magic))
        return Format::Other;
    if (std::memcmp(magic, "RIFF", 4) == 0)
        return Format::Wave;
    return std::memcmp(magic, "OggS", 4) == 0 ? Format::Vorbis : Format::Other;
}

std::uint32_t readU32(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    // Little-endian; the top byte is widened before its shift so that a byte of 0x80 or more
    // cannot reach an int's sign bit. Bytes 10 00 00 00 give 16.
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint16_t readU16(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

/// The samples of a PCM WAV file, whatever their shape.
bool readWave(const std::string &path, PcmSamples &out)
{
    std::ifstream in(path, std::ios::binary);
    // The whole file is read into memory, and every chunk is then checked against its length.
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A RIFF header takes 12 bytes: "RIFF", the length of the rest, then "WAVE".
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    // Walks the chunks, each an eight-byte header (four-byte name, four-byte length) followed by
    // its body; the loop stops once no full header is left.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t size = readU32(file.data() + at + 4);
        const char *body = file.data() + at + 8;
        // Written as a subtraction from the length, which the loop's condition keeps from going
        // below zero, so a huge declared length cannot overflow the sum.
        if (size > file.size() - at - 8)
            return false;
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && size >= 16) {
            // Format tag 1 is plain PCM; compressed or float WAV data is refused.
            if (readU16(body) != 1)
                return false;
            out.channels = readU16(body + 2);
            out.rate = readU32(body + 4);
            // Bits per sample turned into bytes: 16 gives 2 and 8 gives 1.
            out.bytesPerSample = readU16(body + 14) / 8U;
        } else if (std::memcmp(file.data() + at, "data", 4) == 0) {
            out.bytes.assign(body, body + size);
            // The data chunk ends the walk, so a data chunk met before any fmt chunk leaves the
            // shape at zero and fails here.
            return out.channels > 0 && out.bytesPerSample > 0 && out.rate > 0;
        }
        // Chunk bodies are padded to an even length: a body of 7 bytes moves the walk on by 8 + 7
        // + 1 = 16.
        at += 8 + size + (size & 1);
    }
    return false;
}

/// An Ogg Vorbis file open for decoding, closed with it.
class VorbisFile {
public:
    // opened records whether ov_fopen succeeded, so that ov_clear runs only on a file that was
    // really opened.
    explicit VorbisFile(const std::string &path) : opened(ov_fopen(path.c_str(), &file) == 0) {}
    ~VorbisFile()
    {
        if (opened)
            ov_clear(&file);
    }
    VorbisFile(const VorbisFile &) = delete;
    VorbisFile &operator=(const VorbisFile &) = delete;

    [[nodiscard]] bool isOpen() const { return opened; }
    // Link -1 asks vorbisfile for the logical stream the decoder is on.
    [[nodiscard]] const vorbis_info *info() { return ov_info(&file, -1); }
    /// Frames of every channel, as the stream's last page declares.
    [[nodiscard]] ogg_int64_t frames() { return ov_pcm_total(&file, -1); }
    // ov_pcm_seek returns 0 on success, so true means the next read starts at that frame.
    [[nodiscard]] bool seekFrame(ogg_int64_t frame) { return ov_pcm_seek(&file, frame) == 0; }

    /// Decodes up to `wanted` bytes of 16-bit samples onto the end of out;
    /// false when the stream is damaged.
    bool read(std::vector<char> &out, std::size_t wanted)
    {
        // Each ov_read asks for at most min(4096, what is still wanted), so no more than `wanted`
        // bytes are ever added.
        char chunk[4096];
        for (std::size_t got = 0; got < wanted;) {
            int section = 0;
            // ov_read returns the count of bytes decoded, 0 at the end of the stream, or a
            // negative error; the section it reports is not used.
            const long read = ov_read(&file, chunk, static_cast<int>(std::min(sizeof chunk, wanted - got)),
                                      VORBIS_LITTLE_ENDIAN, VORBIS_WORD_BYTES, VORBIS_SIGNED, &section);
            if (read < 0)
                return false;
            // The stream ending early is not a failure here; callers compare the bytes they got
            // with the bytes they wanted.
            if (read == 0)
                break;
            out.insert(out.end(), chunk, chunk + read);
            got += static_cast<std::size_t>(read);
        }
        return true;
    }

private:
    // Value-initialised, so the struct is zeroed even when ov_fopen fails.
    OggVorbis_File file{};
    bool opened;
};

bool readVorbis(const std::string &path, PcmSamples &out)
{
    VorbisFile vorbis(path);
    if (!vorbis.isOpen())
        return false;
    const vorbis_info *info = vorbis.info();
    const ogg_int64_t frames = vorbis.frames();
    // ov_pcm_total gives a negative count when it cannot tell the length, and then nothing is
    // decoded.
    if (!info || info->channels <= 0 || info->rate <= 0 || frames < 0)
        return false;
    out.channels = static_cast<unsigned>(info->channels);
    out.rate = static_cast<unsigned>(info->rate);
    out.bytesPerSample = VORBIS_WORD_BYTES;
    // Bytes for every frame of every channel: 44100 stereo frames need 44100 × 2 × 2 = 176400.
    const std::size_t wanted = static_cast<std::size_t>(frames) * out.channels * VORBIS_WORD_BYTES;
    out.bytes.reserve(wanted);
    // A stream that decodes to fewer bytes than its last page declared counts as undecodable.
    return vorbis.read(out.bytes, wanted) && out.bytes.size() == wanted;
}

bool decode(const std::string &path, PcmSamples &out)
{
    switch (formatOf(path)) {
    case Format::Wave: return readWave(path, out);
    case Format::Vorbis: return readVorbis(path, out);
    case Format::Other: break;
    }
    return false;
}

// 0 stands for "cannot play"; callers test it as false. Channels are already known to be above
// zero, so anything other than one channel here is two.
ALenum alFormatOf(const PcmSamples &samples)
{
    const bool mono = samples.channels == 1;
    if (samples.channels > MOST_PLAYED_CHANNELS)
        return 0;
    if (samples.bytesPerSample == 1)
        return mono ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8;
    if (samples.bytesPerSample == 2)
        return mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    return 0;
}

/// One buffer of samples played by one source.
class OpenAlPlayer : public Player {
public:
    // The bytes are handed to OpenAL with alBufferData, and the source is bound to that buffer
    // once, for the player's whole life; OpenAL errors are not checked.
    explicit OpenAlPlayer(const PcmSamples &samples, ALenum format)
    {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, format, samples.bytes.data(), static_cast<ALsizei>(samples.bytes.size()),
                     static_cast<ALsizei>(samples.rate));
        alGenSources(1, &source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    }
    // The source is stopped and deleted before its buffer, because OpenAL will not delete a buffer
    // that a source still uses.
    ~OpenAlPlayer() override
    {
        alSourceStop(source);
        alDeleteSources(1, &source);
        alDeleteBuffers(1, &buffer);
    }
    OpenAlPlayer(const OpenAlPlayer &) = delete;
    OpenAlPlayer &operator=(const OpenAlPlayer &) = delete;

    // The looping flag is set again on every play, so one player can be played once and later
    // looped.
    void play(bool loop) override
    {
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(source);
    }
    void pause() override { alSourcePause(source); }
    void stop() override { alSourceStop(source); }
    // Paused, stopped and never-started sources all answer false.
    bool isPlaying() const override
    {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

private:
    ALuint buffer = 0;
    ALuint source = 0;
};

// Sounds and music share this path, decoded whole into one buffer; fault is cleared on success and
// set on any failure, whether decoding failed or the shape is one OpenAL cannot play.
std::unique_ptr<Player> playerOf(const std::string &file, const char *&fault)
{
    PcmSamples samples;
    const ALenum format = decode(file, samples) ? alFormatOf(samples) : 0;
    if (!format) {
        fault = UNDECODABLE;
        return nullptr;
    }
    fault = nullptr;
    return std::make_unique<OpenAlPlayer>(samples, format);
}

} // namespace

// Opens the default device and makes a new context current; the handles are not kept, and the
// context stays current for every later OpenAL call.
bool deviceOpens()
{
    ALCdevice *device = alcOpenDevice(nullptr);
    if (!device)
        return false;
    ALCcontext *context = alcCreateContext(device, nullptr);
    // A context that was made but could not be made current still counts as no device.
    return context && alcMakeContextCurrent(context);
}

std::unique_ptr<Player> loadSound(const std::string &file, const char *&fault) { return playerOf(file, fault); }

std::unique_ptr<Player> openMusic(const std::string &file, const char *&fault) { return playerOf(file, fault); }

// Decodes the whole file only to tell whether it could be played; null means it could.
const char *decodeFault(const std::string &file)
{
    PcmSamples samples;
    return decode(file, samples) && alFormatOf(samples) ? nullptr : UNDECODABLE;
}

// A Vorbis file's shape comes from its headers and last page, with nothing decoded; any other file
// is decoded whole. sampleCount counts the samples of all channels: 1000 stereo frames give 2000.
bool readShape(const std::string &file, StreamShape &shape)
{
    if (formatOf(file) == Format::Vorbis) {
        VorbisFile vorbis(file);
        const vorbis_info *info = vorbis.isOpen() ? vorbis.info() : nullptr;
        const ogg_int64_t frames = info ? vorbis.frames() : -1;
        if (frames < 0)
            return false;
        shape.channels = static_cast<unsigned>(info->channels);
        shape.sampleRate = static_cast<unsigned>(info->rate);
        shape.sampleCount = static_cast<std::uint64_t>(frames) * shape.channels;
        return true;
    }
    PcmSamples samples;
    if (!decode(file, samples) || !alFormatOf(samples))
        return false;
    shape.channels = samples.channels;
    shape.sampleRate = samples.rate;
    // 4000 bytes of 16-bit samples give 2000 samples.
    shape.sampleCount = samples.bytes.size() / samples.bytesPerSample;
    return true;
}

// Checks that the last `last` samples of a Vorbis file really decode, by seeking to their frame
// and reading them; the caller's sampleCount must be at least `last`. With 2000 samples, last 200
// and two channels it seeks to frame 900 and wants 400 bytes.
bool lastSamplesRead(const std::string &file, std::uint64_t sampleCount, std::uint64_t last)
{
    // A WAV file's samples were all read with its shape.
    if (formatOf(file) != Format::Vorbis)
        return true;
    VorbisFile vorbis(file);
    const vorbis_info *info = vorbis.isOpen() ? vorbis.info() : nullptr;
    if (!info || info->channels <= 0)
        return false;
    const auto channels = static_cast<std::uint64_t>(info->channels);
    // The division rounds down when `last` is not a whole number of frames.
    if (!vorbis.seekFrame(static_cast<ogg_int64_t>((sampleCount - last) / channels)))
        return false;
    std::vector<char> samples;
    const std::size_t wanted = static_cast<std::size_t>(last) * VORBIS_WORD_BYTES;
    return vorbis.read(samples, wanted) && samples.size() == wanted;
}

} // namespace kv::audio
