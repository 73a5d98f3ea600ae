// Sound effects and music from small WAV files, played on the silent device.

#include "DisplaySupport.h"
#include "LogManager.h"
#include "Music.h"
#include "ResourceManager.h"
#include "SfmlTestCompat.h"
#include "Sound.h"
#include "WaveCheck.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using kv::ResourceManager;

namespace {

// The low byte goes first, the little-endian order that WAV fields use.
void put16(std::string &out, std::uint16_t value)
{
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>(value >> 8);
}

// The low half goes first, so 0x12345678 is written as the bytes 78 56 34 12.
void put32(std::string &out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value & 0xffff));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

/// A mono 16-bit PCM WAV file of a quiet square wave.
std::string tinyWav(int samples)
{
    // At 8000 samples a second, 8000 samples make one second of sound and 4000 make half a second.
    const std::uint32_t rate = 8000;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    std::string wav = "RIFF";
    // The RIFF size counts everything after its own field. The 4 bytes of "WAVE", the 24 of the
    // format chunk and the 8 of the data chunk header make 36, plus the samples.
    put32(wav, 36 + dataBytes);
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1); // PCM
    put16(wav, 1); // mono
    put32(wav, rate);
    // The byte rate is the rate times 2 bytes per mono sample; block align 2 and 16 bits a sample
    // follow.
    put32(wav, rate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav += "data";
    put32(wav, dataBytes);
    // The level flips every 20 samples, a 40-sample period, 200 times a second at 8000. The cast
    // turns -1000 into its 16-bit two's-complement pattern.
    for (int i = 0; i < samples; ++i)
        put16(wav, static_cast<std::uint16_t>((i / 20) % 2 ? 1000 : -1000));
    return wav;
}

/// How long something reports that it plays, from now until it stops or the limit passes.
std::chrono::milliseconds playingTime(const std::function<bool()> &isPlaying, std::chrono::milliseconds limit)
{
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::milliseconds(0);
    // The loop polls every 5 ms, so the result can pass the limit by up to one sleep. It is 0 when
    // nothing was playing at the first check.
    while (isPlaying() && elapsed < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }
    return elapsed;
}

/// A WAV file of the given chunks after its RIFF header: each an id and its bytes.
std::string waveOf(const std::vector<std::pair<std::string, std::string>> &chunks)
{
    std::string body = "WAVE";
    // No pad byte is added after an odd-sized chunk, which one WaveCheck case relies on.
    for (const auto &[id, bytes] : chunks) {
        body += id;
        put32(body, static_cast<std::uint32_t>(bytes.size()));
        body += bytes;
    }
    std::string wav = "RIFF";
    // The RIFF size is the body's length, "WAVE" included. With no chunks the result is just the
    // 12-byte header.
    put32(wav, static_cast<std::uint32_t>(body.size()));
    return wav + body;
}

/// The 16 bytes of a PCM format chunk of 16-bit samples: mono at 8000 samples
/// a second unless told otherwise.
std::string pcmFormat(std::uint16_t channels = 1, std::uint32_t rate = 8000)
{
    std::string format;
    // Offsets inside the chunk: format tag at 0, channels at 2, rate at 4, byte rate at 8, block
    // align at 12, bits at 14. The WaveCheck cases overwrite these offsets.
    put16(format, 1);
    put16(format, channels);
    put32(format, rate);
    put32(format, rate * channels * 2);
    put16(format, static_cast<std::uint16_t>(channels * 2));
    put16(format, 16);
    return format;
}

/// Interleaved samples of a tone with noise in it, so that no encoder can
/// squeeze it to next to nothing.
std::vector<std::int16_t> noisyTone(unsigned rate, unsigned channels, double seconds)
{
    // There are rate * seconds values per channel: 22050 a second for 2 seconds on 2 channels
    // gives 88200 values.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * seconds) * channels);
    unsigned noise = 1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A linear congruential step; unsigned arithmetic wraps modulo 2^32 by definition.
        noise = noise * 1103515245u + 12345u;
        // A level of ±6000 switches every 40 values, plus 0 to 1999 of noise from the high bits.
        // Every value stays within -6000..7999 and fits int16.
        samples[i] = static_cast<std::int16_t>(static_cast<int>((i / 40) % 2 ? 6000 : -6000) + (noise >> 20) % 2000);
    }
    return samples;
}

/// Sets the size field of the chunk that starts at offset.
std::string withChunkSize(std::string wav, std::size_t offset, std::uint32_t size)
{
    std::string field;
    put32(field, size);
    // The size field follows the 4-byte chunk id, hence offset + 4. Nothing after it is adjusted
    // to match the new size.
    return wav.replace(offset + 4, 4, field);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // beep.wav is one second long. broken.wav begins with "RIFF" but nothing after that is a
        // WAV header.
        scratch.write("beep.wav", tinyWav(8000));
        scratch.write("broken.wav", "RIFF this is not a sound");
        // logged() reads kavrin.log from the scratch directory right after each call. Flushing on
        // every write lets it see the lines that call just wrote.
        ASSERT_EQ(0, kv::LogManager::instance().start());
        kv::LogManager::instance().setAutoFlush(true);
    }

    /// What the log holds after its start line.
    std::string logged() const
    {
        const std::string log = scratch.read("kavrin.log");
        const std::string start = "LogManager started.\n";
        // A log that does not begin with the start line comes back whole.
        return log.compare(0, start.size(), start) == 0 ? log.substr(start.size()) : log;
    }

    kvtest::ScratchDir scratch;
};

} // namespace

TEST_F(AudioTest, FiftySoundsFillTheTable)
{
    ResourceManager &resources = ResourceManager::instance();
    // The same file under 50 labels fills the sound table, and none of these loads writes to the
    // log.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(0, resources.loadSound("beep.wav", "beep" + std::to_string(i))) << i;
    EXPECT_EQ(50, resources.getSoundCount());
    EXPECT_EQ("", logged());
    // The 51st load is refused and logs one line naming the file. It leaves the count and the
    // earlier sounds alone.
    EXPECT_EQ(-1, resources.loadSound("beep.wav", "beep50"));
    EXPECT_EQ("Sound array full. (beep.wav)\n", logged());
    EXPECT_EQ(50, resources.getSoundCount());
    EXPECT_EQ(nullptr, resources.getSound("beep50"));
    EXPECT_NE(nullptr, resources.getSound("beep49"));
}

TEST_F(AudioTest, AFailedSoundLeavesItsSlotToTheNext)
{
    ResourceManager &resources = ResourceManager::instance();
    ASSERT_EQ(0, resources.loadSound("beep.wav", "first"));
    for (const char *bad : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(bad);
        int result = 0;
        // Each failure must leave the count at 1 and its label unknown.
        kvtest::capture([&] { result = resources.loadSound(bad, "bad"); });
        EXPECT_EQ(-1, result);
        EXPECT_EQ(1, resources.getSoundCount());
        EXPECT_EQ(nullptr, resources.getSound("bad"));
    }
    // The two failures are told apart: a file that cannot be opened, and one that opens but cannot
    // be decoded.
    EXPECT_EQ("Unable to load from file (missing.wav: it cannot be opened)\n"
              "Unable to load from file (broken.wav: it cannot be decoded)\n",
              logged());

    ASSERT_EQ(0, resources.loadSound("beep.wav", "second"));
    EXPECT_EQ(2, resources.getSoundCount());
    // The second good load sits right after the first, so the failed loads took no slot.
    EXPECT_EQ(resources.getSound("first") + 1, resources.getSound("second")) << "the failed load's slot";
}

TEST_F(AudioTest, SoundLookupsAndPlayback)
{
    ResourceManager &resources = ResourceManager::instance();
    // Lookups of labels that were never loaded return null.
    EXPECT_EQ(nullptr, resources.getSound(""));
    EXPECT_EQ(nullptr, resources.getSound("beep"));
    ASSERT_EQ(0, resources.loadSound("beep.wav", ""));
    ASSERT_EQ(0, resources.loadSound("beep.wav", "beep"));
    ASSERT_EQ(0, resources.loadSound("beep.wav", "beep"));
    EXPECT_NE(nullptr, resources.getSound("")) << "the empty label is a label like any other";
    // Two loads under "beep" both succeed. The lookup returns the earlier one, which sits right
    // after the "" sound.
    EXPECT_EQ(resources.getSound("") + 1, resources.getSound("beep")) << "the first of two";
    // Labels are matched case-sensitively: "Beep" is not "beep".
    EXPECT_EQ(nullptr, resources.getSound("Beep"));

    kv::Sound *beep = resources.getSound("beep");
    beep->play(false);
    EXPECT_TRUE(beep->isPlaying());
    beep->play(false); // the same one SFML sound starts again
    EXPECT_TRUE(beep->isPlaying());
    beep->stop();
    EXPECT_FALSE(beep->isPlaying());
    beep->play(true);
    EXPECT_TRUE(beep->isPlaying());
    beep->stop();

    // A Sound that never loaded anything can be played and stopped without effect. It never
    // reports playing, either before or after a failed load.
    kv::Sound never;
    never.play(true);
    never.stop();
    EXPECT_FALSE(never.isPlaying());
    EXPECT_EQ(-1, never.loadSound("missing.wav"));
    never.play(false);
    EXPECT_FALSE(never.isPlaying());
}

TEST_F(AudioTest, MusicNeedsALabelAndAFileAndRoom)
{
    ResourceManager &resources = ResourceManager::instance();
    int result = 0;
    kvtest::Captured output = kvtest::capture([&] { result = resources.loadMusic("missing.wav", ""); });
    EXPECT_EQ(-1, result);
    EXPECT_EQ("", output.err) << "the label is refused before the file is tried";
    // Unlike sounds, music refuses the empty label, and the refusal is logged.
    EXPECT_EQ("Empty label is not allowed for Music. (missing.wav)\n", logged());
    EXPECT_EQ(0, resources.getMusicCount());

    output = kvtest::capture([&] { result = resources.loadMusic("missing.wav", "menu"); });
    EXPECT_EQ(-1, result);
    const std::string line = "Error: Could not load music from missing.wav\n";
    ASSERT_GE(output.err.size(), line.size()) << output.err;
    // Only the last line of the error output is compared; nothing before it is checked.
    EXPECT_EQ(line, output.err.substr(output.err.size() - line.size())) << "after SFML's own account";
    EXPECT_EQ("Empty label is not allowed for Music. (missing.wav)\n"
              "Unable to load music from file. (missing.wav: it cannot be opened)\n",
              logged());
    EXPECT_EQ(0, resources.getMusicCount());
    EXPECT_EQ(nullptr, resources.getMusic("menu"));

    ASSERT_EQ(0, resources.loadMusic("beep.wav", "menu"));
    // "menu" plus 49 more fill the music table at 50.
    for (int i = 1; i < 50; ++i)
        ASSERT_EQ(0, resources.loadMusic("beep.wav", "music" + std::to_string(i))) << i;
    EXPECT_EQ(50, resources.getMusicCount());
    EXPECT_EQ(-1, resources.loadMusic("beep.wav", "music50"));
    EXPECT_EQ("Empty label is not allowed for Music. (missing.wav)\n"
              "Unable to load music from file. (missing.wav: it cannot be opened)\n"
              "Music array full. (beep.wav)\n",
              logged());
    EXPECT_EQ(-1, resources.loadMusic("beep.wav", "")) << "the label still comes first";
    EXPECT_EQ(50, resources.getMusicCount());
    EXPECT_EQ(nullptr, resources.getMusic("music50"));
    EXPECT_EQ(nullptr, resources.getMusic(""));

    kv::Music *menu = resources.getMusic("menu");
    ASSERT_NE(nullptr, menu);
    // Pausing leaves the music reporting that it is not playing.
    menu->play(true);
    EXPECT_TRUE(menu->isPlaying());
    menu->pause();
    EXPECT_FALSE(menu->isPlaying());
}

TEST_F(AudioTest, MusicThatCannotPlayAsItClaimsIsRefusedSayingWhy)
{
    // Whole OGG and FLAC files from SFML's own encoders, then cut short.
    const std::vector<std::int16_t> tone = noisyTone(22050, 2, 2.0);
    // SFML writes the tone at 22050 samples a second on 2 channels. The files are read back as
    // bytes so they can be cut below.
    for (const char *name : {"whole.ogg", "whole.flac"})
        ASSERT_TRUE(kvtest::sfml::writeSoundFile(scratch.path() + "/" + name, 22050, 2, tone)) << name;
    const std::string ogg = scratch.read("whole.ogg");
    const std::string flac = scratch.read("whole.flac");
    // 12 bytes of RIFF header plus 8 + 16 of format chunk put the data chunk at 36.
    constexpr std::size_t DATA_AT = 36;
    // 4080 bytes: eight 16-bit sample frames at 255 channels, or 2040 samples on one channel.
    const std::string samples(255 * 2 * 8, '\x10');
    const char *const CUT_OGG = "it is cut short: its last page does not end the stream";
    const char *const CUT = "it is cut short: its last samples cannot be read";
    struct Case {
        const char *file;
        std::string bytes;
        const char *fault; // null: it loads
    };
    // Each music is loaded under its file name, so no two labels repeat. A case with a fault gives
    // the text expected after the file name in the log.
    const Case cases[] = {
        {"whole.wav", tinyWav(8000), nullptr},
        {"whole.ogg", ogg, nullptr},
        {"whole.flac", flac, nullptr},
        {"huge.wav", withChunkSize(waveOf({{"fmt ", pcmFormat()}, {"data", ""}}), DATA_AT, 0xfffffff0U),
         "its data chunk claims more bytes than the file holds"},
        {"channels.wav", waveOf({{"fmt ", pcmFormat(255)}, {"data", samples}}), "it has more than 8 channels"},
        {"slow.wav", waveOf({{"fmt ", pcmFormat(1, 10)}, {"data", samples}}),
         "its sample rate is not 1000 to 384000 a second"},
        {"silent.wav", waveOf({{"fmt ", pcmFormat()}, {"data", ""}}), "it holds no samples"},
        {"half.ogg", ogg.substr(0, ogg.size() / 2), CUT_OGG},
        {"headers.ogg", ogg.substr(0, 1000), CUT_OGG},
        {"last-byte.ogg", ogg.substr(0, ogg.size() - 1), CUT_OGG},
        {"half.flac", flac.substr(0, flac.size() / 2), CUT},
        {"last-byte.flac", flac.substr(0, flac.size() - 1), CUT},
        {"text.ogg", "not a sound at all", "it cannot be decoded"},
    };
    ResourceManager &resources = ResourceManager::instance();
    int loaded = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        scratch.write(c.file, c.bytes);
        // Taking the log's length first lets each case check only the line its own load added.
        const std::size_t loggedBefore = logged().size();
        int result = 0;
        const kvtest::Captured output = kvtest::capture([&] { result = resources.loadMusic(c.file, c.file); });
        if (!c.fault) {
            EXPECT_EQ(0, result);
            EXPECT_EQ("", logged().substr(loggedBefore));
            // Only successful loads raise the count; loaded tracks how many there have been.
            EXPECT_EQ(++loaded, resources.getMusicCount());
            continue;
        }
        EXPECT_EQ(-1, result);
        const std::string line = std::string("Error: Could not load music from ") + c.file + "\n";
        // The error output must end with a line naming the file; anything before it is not
        // checked.
        EXPECT_TRUE(output.err.size() >= line.size()
                    && output.err.compare(output.err.size() - line.size(), line.size(), line) == 0)
            << output.err;
        // One log line gives both the file and the fault.
        EXPECT_EQ(std::string("Unable to load music from file. (") + c.file + ": " + c.fault + ")\n",
                  logged().substr(loggedBefore));
        EXPECT_EQ(loaded, resources.getMusicCount());
        EXPECT_EQ(nullptr, resources.getMusic(c.file));
    }
}

TEST_F(AudioTest, MoreThanEightChannelsAreRefusedBeforeAnyDecoderForSoundsAndMusicAlike)
{
    // SFML 3's WAV reader reads past its channel map from 21 channels on and
    // cannot decode more than 254: the format chunk alone must decide.
    ResourceManager &resources = ResourceManager::instance();
    for (const std::uint16_t channels : {1, 8, 9, 21, 254, 255, 65535}) {
        SCOPED_TRACE(channels);
        const std::string file = "c" + std::to_string(channels) + ".wav";
        // 4800 bytes of samples: 300 sample frames at 8 channels.
        scratch.write(file, waveOf({{"fmt ", pcmFormat(channels)}, {"data", std::string(2 * 8 * 300, '\x10')}}));
        const std::size_t loggedBefore = logged().size();
        int sound = 0;
        int music = 0;
        kvtest::capture([&] {
            sound = resources.loadSound(file, file);
            music = resources.loadMusic(file, file);
        });
        // At 1 and 8 channels, both the sound and the music load without logging. From 9 up, both
        // refuse.
        if (channels <= 8) {
            EXPECT_EQ(0, sound);
            EXPECT_EQ(0, music);
            EXPECT_EQ("", logged().substr(loggedBefore));
            continue;
        }
        EXPECT_EQ(-1, sound);
        EXPECT_EQ(-1, music);
        // The sound and music log lines are worded differently but give the same fault.
        EXPECT_EQ("Unable to load from file (" + file + ": it has more than 8 channels)\n"
                      + "Unable to load music from file. (" + file + ": it has more than 8 channels)\n",
                  logged().substr(loggedBefore));
    }
}

TEST_F(AudioTest, AFailedMusicLeavesItsSlotToTheNext)
{
    ResourceManager &resources = ResourceManager::instance();
    ASSERT_EQ(0, resources.loadMusic("beep.wav", "first"));
    kvtest::capture([&] { EXPECT_EQ(-1, resources.loadMusic("broken.wav", "broken")); });
    EXPECT_EQ(1, resources.getMusicCount());
    ASSERT_EQ(0, resources.loadMusic("beep.wav", "second"));
    // As with sounds, the music loaded after a failed one takes the slot right after the first.
    EXPECT_EQ(resources.getMusic("first") + 1, resources.getMusic("second"));
}

TEST_F(AudioTest, AWindowAndASoundTogether)
{
    scratch.linkRunFiles();
    ASSERT_EQ(0, DisplayManager::instance().start());
    ResourceManager &resources = ResourceManager::instance();
    ASSERT_EQ(0, resources.loadSound("beep.wav", "beep"));
    ASSERT_EQ(0, resources.loadMusic("beep.wav", "music"));
    resources.getSound("beep")->play(false);
    resources.getMusic("music")->play(true);
    // Three frames are drawn and presented while both play, and the one-second beep is still
    // playing after them.
    for (int frame = 0; frame < 3; ++frame) {
        DisplayManager::instance().drawText(kv::Vector(20, 20), "PLAYING", kv::Color::Green);
        DisplayManager::instance().present();
    }
    EXPECT_TRUE(resources.getSound("beep")->isPlaying());
    resources.getMusic("music")->pause();
}

TEST_F(AudioTest, SoundAndMusicPlayInRealTime)
{
    // Half a second at 8000 samples a second. A device that plays nothing never ends
    // it and one that nothing paces ends it at once; a real one takes half a second,
    // and a PulseAudio device some more for its first sound.
    scratch.write("half.wav", tinyWav(4000));
    ResourceManager &resources = ResourceManager::instance();
    // The same label loads as both a sound and a music, since the two are counted and looked up
    // apart.
    ASSERT_EQ(0, resources.loadSound("half.wav", "half"));
    ASSERT_EQ(0, resources.loadMusic("half.wav", "half"));
    kv::Sound *sound = resources.getSound("half");
    kv::Music *music = resources.getMusic("half");
    // Ten seconds is far above the half second expected. It only bounds a device that never ends
    // the sound.
    const std::chrono::milliseconds limit(10000);

    // The sound and the music are timed one after the other, not together.
    sound->play(false);
    const auto soundTime = playingTime([&] { return sound->isPlaying(); }, limit);
    music->play(false);
    const auto musicTime = playingTime([&] { return music->isPlaying(); }, limit);
    EXPECT_LT(soundTime, limit) << "the sound never ended";
    // 450 ms is the half second less 50 ms.
    EXPECT_GE(soundTime.count(), 450) << "the sound ended before its time";
    EXPECT_LT(musicTime, limit) << "the music never ended";
    EXPECT_GE(musicTime.count(), 450) << "the music ended before its time";
}

TEST(WaveCheckTest, ChunksMustFitTheFile)
{
    const std::string samples(400, '\x10');
    // 400 bytes of samples, so any data size above 400 claims more than the file holds.
    const std::string good = waveOf({{"fmt ", pcmFormat()}, {"data", samples}});
    // RIFF header 12 bytes, "fmt " chunk 8 + 16, so the data chunk starts at 36.
    constexpr std::size_t FORMAT_AT = 12, DATA_AT = 36;
    const char *const BAD_FORMAT = "its format chunk has no channels, no sample rate or samples under 8 bits";
    const std::string listFirst = waveOf({{"fmt ", pcmFormat()}, {"LIST", "abc"}, {"data", samples}});
    std::string paddedListFirst = waveOf({{"fmt ", pcmFormat()}, {"LIST", "abc"}});
    paddedListFirst += '\0';
    // substr(12) drops the second file's RIFF header, leaving only its data chunk after the pad
    // byte. The outer RIFF size counts just the format and LIST chunks.
    paddedListFirst += waveOf({{"data", samples}}).substr(12);
    struct Case {
        const char *name;
        std::string bytes;
        const char *fault;
    };
    // 401 is one byte more than the 400 sample bytes present. An 8-byte format chunk ends before
    // the byte rate and bits fields. waveOf({}) is the 12-byte RIFF header alone.
    const Case cases[] = {
        {"a good file", good, nullptr},
        {"the data chunk claims 4 GB", withChunkSize(good, DATA_AT, 0xffffffffU),
         "its data chunk claims more bytes than the file holds"},
        {"the data chunk claims one byte too many", withChunkSize(good, DATA_AT, 401),
         "its data chunk claims more bytes than the file holds"},
        {"the 44-byte file of a 4 GB claim",
         withChunkSize(waveOf({{"fmt ", pcmFormat()}, {"data", ""}}), DATA_AT, 0xfffffff0U),
         "its data chunk claims more bytes than the file holds"},
        {"a format chunk claims 4 GB: no reader gets past it", withChunkSize(good, FORMAT_AT, 0xffffffffU),
         "it has no data chunk"},
        {"the data chunk comes first", waveOf({{"data", samples}, {"fmt ", pcmFormat()}}),
         "its data chunk comes before its format chunk"},
        {"no channels", waveOf({{"fmt ", pcmFormat().replace(2, 2, std::string(2, '\0'))}, {"data", samples}}),
         BAD_FORMAT},
        {"no sample rate", waveOf({{"fmt ", pcmFormat().replace(4, 4, std::string(4, '\0'))}, {"data", samples}}),
         BAD_FORMAT},
        {"4-bit samples", waveOf({{"fmt ", pcmFormat().replace(14, 2, "\x04\x00")}, {"data", samples}}), BAD_FORMAT},
        {"a format chunk of 8 bytes", waveOf({{"fmt ", pcmFormat().substr(0, 8)}, {"data", samples}}), BAD_FORMAT},
        {"no data chunk", waveOf({{"fmt ", pcmFormat()}}), "it has no data chunk"},
        {"only the RIFF header", waveOf({}), "it has no data chunk"},
        // One of the two ways of reading an odd chunk finds the data chunk.
        {"an odd chunk without its pad byte", listFirst, nullptr},
        {"an odd chunk with its pad byte", paddedListFirst, nullptr},
        {"another format passes unread", "OggS and whatever follows", nullptr},
        {"an empty file passes unread", "", nullptr},
    };
    kvtest::ScratchDir scratch;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scratch.write("check.wav", c.bytes);
        // waveFileFault gives null for a well-formed WAV and for a file that is not RIFF at all.
        // Otherwise it gives the same wording that appears in the loaders' log lines.
        const char *fault = kv::waveFileFault("check.wav");
        EXPECT_STREQ(c.fault, fault);
    }
    // A file that is not there is refused before any bytes are read.
    EXPECT_STREQ("it cannot be opened", kv::waveFileFault("missing.wav"));
}

TEST_F(AudioTest, ASoundWithoutAFormatChunkFailsInsteadOfCrashing)
{
    // Found by the WAV fuzzer: the decoder divided by the size of a sample it
    // had never been told (SIGFPE).
    const std::string noFormat("RIFF6+\0\0WAVEdata\x01\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\0\0", 40);
    scratch.write("no-format.wav", noFormat);
    int result = 0;
    kvtest::capture([&] { result = ResourceManager::instance().loadSound("no-format.wav", "crash"); });
    EXPECT_EQ(-1, result);
    EXPECT_EQ("Unable to load from file (no-format.wav: its data chunk comes before its format chunk)\n", logged());
}

TEST_F(AudioTest, ASoundClaimingFourGigabytesFailsAtOnceNamingTheFile)
{
    // 44 bytes whose data chunk claims 4 GB: the decoder would size its buffer
    // by the claim and keep it after failing.
    constexpr std::size_t DATA_AT = 36;
    scratch.write("huge.wav", withChunkSize(waveOf({{"fmt ", pcmFormat()}, {"data", ""}}), DATA_AT, 0xfffffff0U));
    ResourceManager &resources = ResourceManager::instance();
    // peakMemoryKb gives a negative value when the system cannot say, and the test is skipped
    // then.
    const long before = kvtest::peakMemoryKb();
    if (before < 0)
        GTEST_SKIP() << "the system does not tell a process its peak memory";
    int result = 0;
    kvtest::capture([&] { result = resources.loadSound("huge.wav", "huge"); });
    EXPECT_EQ(-1, result);
    // The peak may grow by less than 64 * 1024 KB, that is 64 MB, far below the 4 GB claimed.
    EXPECT_LT(kvtest::peakMemoryKb() - before, 64 * 1024) << "kilobytes taken by the failed load";
    EXPECT_EQ("Unable to load from file (huge.wav: its data chunk claims more bytes than the file holds)\n", logged());
    // The failed load takes no slot, and the next one still succeeds.
    EXPECT_EQ(0, resources.getSoundCount());
    ASSERT_EQ(0, resources.loadSound("beep.wav", "beep")) << "the slot is still there";
}
