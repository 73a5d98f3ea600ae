#ifndef KV_WEB_AUDIO_H
#define KV_WEB_AUDIO_H

#include <string>

namespace kv::web {

/// One sound the browser's OpenAL plays: the samples of a PCM WAV file in a
/// buffer, played by one source.
class WebAudio {
public:
    WebAudio() = default;
    ~WebAudio();
    WebAudio(const WebAudio &) = delete;
    WebAudio &operator=(const WebAudio &) = delete;

    /// Reads the file's samples; null, or why it cannot be played.
    const char *load(const std::string &path);
    void play(bool loop);
    void pause();
    void stop();
    [[nodiscard]] bool isPlaying() const;

private:
    void release();

    unsigned buffer = 0;
    unsigned source = 0;
};

/// True when the browser gives OpenAL a device to play on.
[[nodiscard]] bool audioDeviceOpens();

} // namespace kv::web

#endif
