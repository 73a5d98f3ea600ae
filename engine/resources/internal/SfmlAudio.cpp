// Sounds and music on the desktop: SFML decodes and plays them.

#include "AudioBackend.h"
#include "Platform.h"
#include "SfmlCompat.h"

#include <vector>

namespace kv::audio {

namespace {

const char *const UNDECODABLE = "it cannot be decoded";

class SfmlSound : public Player {
public:
    explicit SfmlSound(std::unique_ptr<sf::SoundBuffer> samples)
        : buffer(std::move(samples)), sound(sfml::createSound(*buffer))
    {
    }

    void play(bool loop) override
    {
        sfml::setLooping(*sound, loop);
        sound->play();
    }
    void pause() override { sound->pause(); }
    void stop() override { sound->stop(); }
    bool isPlaying() const override { return sound->getStatus() == sf::SoundSource::Status::Playing; }

private:
    // The sound plays from the buffer, so it is made after it and goes first.
    std::unique_ptr<sf::SoundBuffer> buffer;
    std::unique_ptr<sf::Sound> sound;
};

class SfmlMusic : public Player {
public:
    explicit SfmlMusic(std::unique_ptr<sf::Music> stream) : music(std::move(stream)) {}

    void play(bool loop) override
    {
        sfml::setLooping(*music, loop);
        music->play();
    }
    void pause() override { music->pause(); }
    void stop() override { music->stop(); }
    bool isPlaying() const override { return music->getStatus() == sf::SoundSource::Status::Playing; }

private:
    std::unique_ptr<sf::Music> music;
};

} // namespace

bool deviceOpens()
{
    // The libraries below SFML (ALSA's) tell of a missing sound card on the
    // error stream by themselves, in dozens of lines.
    const int muted = muteStandardError();
    const bool found = sfml::audioDeviceOpens();
    restoreStandardError(muted);
    return found;
}

std::unique_ptr<Player> loadSound(const std::string &file, const char *&fault)
{
    // A failed decode may keep the samples it had room for: they go with it.
    auto samples = std::make_unique<sf::SoundBuffer>();
    if (!samples->loadFromFile(file)) {
        fault = UNDECODABLE;
        return nullptr;
    }
    fault = nullptr;
    return std::make_unique<SfmlSound>(std::move(samples));
}

std::unique_ptr<Player> openMusic(const std::string &file, const char *&fault)
{
    auto stream = std::make_unique<sf::Music>();
    if (!stream->openFromFile(file)) {
        fault = "it cannot be opened for streaming";
        return nullptr;
    }
    fault = nullptr;
    return std::make_unique<SfmlMusic>(std::move(stream));
}

const char *decodeFault(const std::string &file)
{
    sf::InputSoundFile decoder;
    return decoder.openFromFile(file) ? nullptr : UNDECODABLE;
}

bool readShape(const std::string &file, StreamShape &shape)
{
    sf::InputSoundFile decoder;
    if (!decoder.openFromFile(file))
        return false;
    shape.channels = decoder.getChannelCount();
    shape.sampleRate = decoder.getSampleRate();
    shape.sampleCount = decoder.getSampleCount();
    return true;
}

bool lastSamplesRead(const std::string &file, std::uint64_t sampleCount, std::uint64_t last)
{
    sf::InputSoundFile decoder;
    if (!decoder.openFromFile(file))
        return false;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(last));
    decoder.seek(sampleCount - last);
    return decoder.read(samples.data(), last) == last;
}

} // namespace kv::audio
