/*
 * Wraps one SFML buffer and one sound made from it: loadSound decodes the file into the buffer and
 * only then creates the sound, and until that succeeds play and stop do nothing and isPlaying
 * reports false.
 */
#include "Sound.h"

#include "SfmlCompat.h"

namespace kv {

Sound::Sound() = default;

Sound::~Sound()
{
    // The SFML sound plays from the buffer, so it goes first.
    sound.reset();
}

int Sound::loadSound(const std::string &file)
{
    if (!buffer.loadFromFile(file))
        return -1;
    sound = sfml::createSound(buffer);
    return 0;
}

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
