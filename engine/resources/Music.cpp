#include "Music.h"

#include "AudioDevice.h"
#include "MusicCheck.h"
#include "SfmlCompat.h"

#include <iostream>

namespace kv {

Music::Music() = default;

int Music::loadMusic(const std::string &file)
{
    music.reset();
    loadFault = musicFileFault(file);
    if (!loadFault && audioDeviceAvailable()) {
        auto stream = std::make_unique<sf::Music>();
        if (stream->openFromFile(file))
            music = std::move(stream);
        else
            loadFault = "it cannot be opened for streaming";
    }
    if (loadFault) {
        std::cerr << "Error: Could not load music from " << file << std::endl;
        return -1;
    }
    return 0;
}

const char *Music::getLoadFault() const { return loadFault; }

void Music::setLabel(const std::string &newLabel) { label = newLabel; }
std::string Music::getLabel() const { return label; }

void Music::unload()
{
    music.reset();
    label.clear();
    loadFault = nullptr;
}

void Music::play(bool loop)
{
    if (!music)
        return;
    sfml::setLooping(*music, loop);
    music->play();
}

void Music::pause()
{
    if (music)
        music->pause();
}

bool Music::isPlaying() const { return music && music->getStatus() == sf::SoundSource::Status::Playing; }

} // namespace kv
