#include "Sound.h"

#include "AudioDevice.h"
#include "SfmlCompat.h"
#include "WaveCheck.h"

namespace kv {

Sound::Sound() = default;

Sound::~Sound()
{
    // The SFML sound plays from the buffer, so it goes first.
    sound.reset();
}

namespace {

const char *const UNDECODABLE = "it cannot be decoded";

/// Whether the decoder takes the file, asked without an audio device.
const char *decodeFault(const std::string &file)
{
    sf::InputSoundFile decoder;
    return decoder.openFromFile(file) ? nullptr : UNDECODABLE;
}

} // namespace

int Sound::loadSound(const std::string &file)
{
    sound.reset();
    buffer.reset();
    loadFault = waveFileFault(file);
    if (loadFault)
        return -1;
    if (!audioDeviceAvailable()) {
        loadFault = decodeFault(file);
        return loadFault ? -1 : 0;
    }
    // A failed decode may keep the samples it had room for: they go with it.
    auto samples = std::make_unique<sf::SoundBuffer>();
    if (!samples->loadFromFile(file)) {
        loadFault = UNDECODABLE;
        return -1;
    }
    buffer = std::move(samples);
    sound = sfml::createSound(*buffer);
    return 0;
}

void Sound::unload()
{
    sound.reset();
    buffer.reset();
    label.clear();
    loadFault = nullptr;
}

const char *Sound::getLoadFault() const { return loadFault; }

void Sound::setLabel(const std::string &newLabel) { label = newLabel; }
std::string Sound::getLabel() const { return label; }

void Sound::play(bool loop)
{
    if (!sound)
        return;
    sfml::setLooping(*sound, loop);
    sound->play();
}

void Sound::stop()
{
    if (sound)
        sound->stop();
}

bool Sound::isPlaying() const { return sound && sound->getStatus() == sf::SoundSource::Status::Playing; }

} // namespace kv
