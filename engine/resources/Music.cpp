/*
 * Loads music behind the engine's own file check: the player is made only when the check passes
 * and a device is available, and play, pause and isPlaying do nothing, or answer false, while no
 * player exists.
 */
#include "Music.h"

#include "AudioBackend.h"
#include "AudioDevice.h"
#include "MusicCheck.h"

#include <iostream>

namespace kv {

Music::Music() = default;
Music::~Music() = default;

int Music::loadMusic(const std::string &file)
{
    // Dropped first, so a failed reload leaves no player for the file loaded before.
    player.reset();
    loadFault = musicFileFault(file);
    if (!loadFault && audioDeviceAvailable())
        player = audio::openMusic(file, loadFault);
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
    player.reset();
    label.clear();
    loadFault = nullptr;
}

void Music::play(bool loop)
{
    if (player)
        player->play(loop);
}

void Music::pause()
{
    if (player)
        player->pause();
}

bool Music::isPlaying() const { return player && player->isPlaying(); }

} // namespace kv
