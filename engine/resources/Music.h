#ifndef KV_MUSIC_H
#define KV_MUSIC_H

#include <SFML/Audio.hpp>

#include <memory>
#include <string>

namespace kv {

namespace audio {
class Player;
}

/// A piece of music streamed from its file while it plays.
class Music {
public:
    /// A record with no file open.
    Music();
    ~Music();

    Music(const Music &) = delete;
    Music &operator=(const Music &) = delete;

    /// Opens the file for streaming: 0, or -1 with a message on standard error.
    /// The file is checked first, so one that cannot play as it claims (cut
    /// short, 255 channels, a WAV claiming 4 GB) fails now, not while playing.
    /// Without an audio device the file is only checked, and the music stays
    /// silent.
    [[nodiscard]] int loadMusic(const std::string &file);

    /// Why the last load failed, or null after a successful one.
    [[nodiscard]] const char *getLoadFault() const;

    /// Names the music for lookups.
    void setLabel(const std::string &label);
    /// The name it is found by.
    std::string getLabel() const;

    /// Starts the music, looping or not; nothing when no file is open or there
    /// is no audio device.
    void play(bool loop = true);

    /// Pauses the music; play() goes on from there.
    void pause();

    /// True while the music is playing.
    bool isPlaying() const;

private:
    friend class ResourceManager;

    /// Back to a record with no file open; the label goes too.
    void unload();

    // Made only when a file opens: it holds the file and a handle of the
    // audio device.
    std::unique_ptr<audio::Player> player;
    std::string label;
    const char *loadFault = nullptr;
};

} // namespace kv

#endif
