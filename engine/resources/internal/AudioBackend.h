#ifndef KV_AUDIO_BACKEND_H
#define KV_AUDIO_BACKEND_H

#include <cstdint>
#include <memory>
#include <string>

// What sounds and music need of the system that decodes and plays them: one
// definition of each a build, SFML's on the desktop, OpenAL's in the browser.
// The rules around them (which files are refused and why, what is said when
// there is no device) are the engine's own and live beside Sound and Music.
namespace kv::audio {

/// One sound or piece of music, ready to play.
class Player {
public:
    virtual ~Player() = default;
    virtual void play(bool loop) = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
};

/// True when the system gives a device to play on.
[[nodiscard]] bool deviceOpens();

/// The file's samples decoded into memory: the player, or null with why in fault.
[[nodiscard]] std::unique_ptr<Player> loadSound(const std::string &file, const char *&fault);

/// The file made ready to play as music: the player, or null with why in fault.
[[nodiscard]] std::unique_ptr<Player> openMusic(const std::string &file, const char *&fault);

/// Whether the decoder takes the file, asked when there is nothing to play it on:
/// null, or why not.
[[nodiscard]] const char *decodeFault(const std::string &file);

/// What the decoder finds in a file without decoding it all.
struct StreamShape {
    unsigned channels = 0;
    unsigned sampleRate = 0;
    /// Samples of every channel together.
    std::uint64_t sampleCount = 0;
};

/// Opens the file with the decoder and reads its shape; false when it cannot.
[[nodiscard]] bool readShape(const std::string &file, StreamShape &shape);

/// True when the decoder reads the last `last` samples of the file's sampleCount.
[[nodiscard]] bool lastSamplesRead(const std::string &file, std::uint64_t sampleCount, std::uint64_t last);

} // namespace kv::audio

#endif
