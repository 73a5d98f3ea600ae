/*
 * Loads a sound effect after the engine's WAV check. With a device, the backend decodes it into a
 * player; without one, the decoder only tests the file. Either way, the same files fail.
 */
#include "Sound.h"

#include "AudioBackend.h"
#include "AudioDevice.h"
#include "WaveCheck.h"

namespace kv {

Sound::Sound() = default;
Sound::~Sound() = default;

int Sound::loadSound(const std::string &file)
{
    // Dropped first, so a failed load leaves the record silent instead of playing the earlier
    // file.
    player.reset();
    loadFault = waveFileFault(file);
    if (loadFault)
        return -1;
    if (audioDeviceAvailable())
        player = audio::loadSound(file, loadFault);
    else
        loadFault = audio::decodeFault(file);
    return loadFault ? -1 : 0;
}

void Sound::unload()
{
    player.reset();
    label.clear();
    loadFault = nullptr;
}

const char *Sound::getLoadFault() const { return loadFault; }

void Sound::setLabel(const std::string &newLabel) { label = newLabel; }
std::string Sound::getLabel() const { return label; }

void Sound::play(bool loop)
{
    if (player)
        player->play(loop);
}

void Sound::stop()
{
    if (player)
        player->stop();
}

bool Sound::isPlaying() const { return player && player->isPlaying(); }

} // namespace kv
