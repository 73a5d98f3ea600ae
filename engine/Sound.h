#ifndef KV_SOUND_H
#define KV_SOUND_H

#include <SFML/Audio.hpp>

#include <memory>
#include <string>

namespace kv {

/// A sound effect held in memory and played through its one SFML sound,
/// so a record never plays two copies of its effect at once.
class Sound {
public:
    /// A record with nothing loaded.
    Sound();
    /// Stops the effect.
    ~Sound();

    Sound(const Sound &) = delete;
    Sound &operator=(const Sound &) = delete;

    /// Decodes the file: 0, or -1 (silently) when it cannot be loaded.
    [[nodiscard]] int loadSound(const std::string &file);

    /// Names the effect for lookups.
    void setLabel(const std::string &label);
    /// The name it is found by.
    std::string getLabel() const;

    /// Starts the effect, looping or not; nothing when the record never loaded.
    void play(bool loop = false);

    /// Stops the effect; nothing when the record never loaded.
    void stop();

    /// True while the effect is playing.
    bool isPlaying() const;

private:
    sf::SoundBuffer buffer;
    std::unique_ptr<sf::Sound> sound;
    std::string label;
};

} // namespace kv

#endif
