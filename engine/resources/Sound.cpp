#include "Sound.h"

#include "SfmlCompat.h"
#include "WaveCheck.h"

namespace kv {

Sound::Sound() = default;

Sound::~Sound()
{
    // The SFML sound plays from the buffer, so it goes first.
    sound.reset();
}

int Sound::loadSound(const std::string &file)
{
    loadFault = waveFileFault(file);
    if (loadFault)
        return -1;
    if (!buffer.loadFromFile(file)) {
        // A failed decode may keep the samples it had room for until the
        // buffer is replaced; the record keeps its buffer for the whole run.
        buffer = sf::SoundBuffer();
        loadFault = "it cannot be decoded";
        return -1;
    }
    sound = sfml::createSound(buffer);
    return 0;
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
