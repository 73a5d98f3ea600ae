#ifndef KV_SOUND_H
#define KV_SOUND_H

#include <SFML/Audio.hpp>

#include <memory>
#include <string>

namespace kv {

namespace audio {
class Player;
}

/// A sound effect held in memory and played through its one player,
/// so a record never plays two copies of its effect at once.
class Sound {
public:
    /// A record with nothing loaded.
    Sound();
    /// Stops the effect.
    ~Sound();

    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    /// Decodes the file: 0, or -1 (silently) when it cannot be loaded. A WAV
    /// file is checked first, so one that claims more samples than it holds
    /// fails at once instead of taking memory for the claim. Without an audio
    /// device the file is only checked, and the effect stays silent.
    [[nodiscard]] int loadSound(const std::string &file);

    /// Why the last load failed, or null after a successful one.
    [[nodiscard]] const char *getLoadFault() const;

    /// Names the effect for lookups.
    void setLabel(const std::string &label);
    /// The name it is found by.
    std::string getLabel() const;

    /// Starts the effect, looping or not; nothing when the record never loaded
    /// or there is no audio device.
    void play(bool loop = false);

    /// Stops the effect; nothing when the record never loaded.
    void stop();

    /// True while the effect is playing.
    bool isPlaying() const;

private:
    friend class ResourceManager;

    /// Back to a record with nothing loaded, its samples freed; the label goes too.
    void unload();

    // Made only when a file loads: it holds a handle of the audio device.
    std::unique_ptr<audio::Player> player;
    std::string label;
    const char *loadFault = nullptr;
};

} // namespace kv

#endif
