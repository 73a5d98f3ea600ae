#include "Music.h"

#include "MusicCheck.h"
#include "SfmlCompat.h"

#include <iostream>

namespace kv {

Music::Music() = default;

int Music::loadMusic(const std::string &file)
{
    loadFault = musicFileFault(file);
    if (!loadFault && !music.openFromFile(file))
        loadFault = "it cannot be opened for streaming";
    if (loadFault) {
        std::cerr << "Error: Could not load music from " << file << std::endl;
        return -1;
    }
    return 0;
}

const char *Music::getLoadFault() const { return loadFault; }

void Music::setLabel(const std::string &newLabel) { label = newLabel; }
std::string Music::getLabel() const { return label; }

void Music::play(bool loop)
{
    sfml::setLooping(music, loop);
    music.play();
}

void Music::pause() { music.pause(); }

bool Music::isPlaying() const { return music.getStatus() == sf::SoundSource::Status::Playing; }

} // namespace kv
