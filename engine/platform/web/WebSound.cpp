// Sounds and music in the browser: PCM WAV files played through OpenAL. The
// header's SFML members stay empty; each sound's player is kept beside it.

#include "AudioDevice.h"
#include "LogManager.h"
#include "Music.h"
#include "MusicCheck.h"
#include "Sound.h"
#include "WaveCheck.h"
#include "WebAudio.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>

namespace kv {

namespace {

using Players = std::map<const void *, std::unique_ptr<web::WebAudio>>;

// Maps each Sound or Music object, by its address, to the player that plays it.
Players &players()
{
    // Kept to the very end: sounds held in static objects made before it are
    // destroyed after it would be, and each then asks for its player.
    static Players &table = *new Players();
    return table;
}

web::WebAudio *playerOf(const void *owner)
{
    // Null when the owner has no player: no device, a failed load, or an unload. Callers then do
    // nothing, and isPlaying is false.
    const auto found = players().find(owner);
    return found == players().end() ? nullptr : found->second.get();
}

/// Loads the file into owner's player, made when the device is there.
const char *loadInto(const void *owner, const std::string &file)
{
    // Erased before anything else, so a reload drops the old sound even when the new one fails or
    // there is no device.
    players().erase(owner);
    // With no device, the load reports no fault and makes no player, so the game runs on in
    // silence.
    if (!audioDeviceAvailable())
        return nullptr;
    auto player = std::make_unique<web::WebAudio>();
    const char *fault = player->load(file);
    // A player is kept only when its load succeeded; on a fault the owner is left with none.
    if (!fault)
        players()[owner] = std::move(player);
    return fault;
}

bool findAudioDevice()
{
    // Probed once, through the static below, so the missing-device message is written at most
    // once.
    const bool found = web::audioDeviceOpens();
    if (!found) {
        std::fprintf(stderr, "%s\n", NO_AUDIO_DEVICE);
        std::fflush(stderr);
        LogManager &log = LogManager::instance();
        // The log gets the message only once it has started; stderr always gets it.
        if (log.isStarted())
            log.log("%s\n", NO_AUDIO_DEVICE);
    }
    return found;
}

} // namespace

bool audioDeviceAvailable()
{
    static const bool available = findAudioDevice();
    return available;
}

const char *musicFileFault(const std::string &path)
{
    // The open is checked first so that a missing or unreadable file gets its own reason before
    // the WAV check.
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "it cannot be opened";
    std::fclose(file);
    return waveFileFault(path);
}

Sound::Sound() = default;
// The entry goes with its owner, so a later object made at the same address cannot inherit a
// player.
Sound::~Sound() { players().erase(this); }

int Sound::loadSound(const std::string &file)
{
    // The WAV check runs before any player is made, so a bad file never reaches OpenAL.
    loadFault = waveFileFault(file);
    if (!loadFault)
        loadFault = loadInto(this, file);
    return loadFault ? -1 : 0;
}

void Sound::unload()
{
    players().erase(this);
    label.clear();
    loadFault = nullptr;
}

const char *Sound::getLoadFault() const { return loadFault; }
void Sound::setLabel(const std::string &newLabel) { label = newLabel; }
std::string Sound::getLabel() const { return label; }

void Sound::play(bool loop)
{
    if (web::WebAudio *player = playerOf(this))
        player->play(loop);
}

void Sound::stop()
{
    if (web::WebAudio *player = playerOf(this))
        player->stop();
}

bool Sound::isPlaying() const
{
    const web::WebAudio *player = playerOf(this);
    return player && player->isPlaying();
}

Music::Music() = default;

int Music::loadMusic(const std::string &file)
{
    loadFault = musicFileFault(file);
    if (!loadFault)
        loadFault = loadInto(this, file);
    if (loadFault) {
        // Unlike Sound, a failed music load is also reported on the console.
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
    players().erase(this);
    label.clear();
    loadFault = nullptr;
}

void Music::play(bool loop)
{
    if (web::WebAudio *player = playerOf(this))
        player->play(loop);
}

void Music::pause()
{
    if (web::WebAudio *player = playerOf(this))
        player->pause();
}

bool Music::isPlaying() const
{
    const web::WebAudio *player = playerOf(this);
    return player && player->isPlaying();
}

} // namespace kv
