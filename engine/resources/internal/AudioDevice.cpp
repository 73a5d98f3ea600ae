#include "AudioDevice.h"

#include "LogManager.h"
#include "Platform.h"
#include "SfmlCompat.h"

#include <cstdio>

namespace kv {

namespace {

bool findAudioDevice()
{
    // The libraries below SFML (ALSA's) tell of a missing sound card on the
    // error stream by themselves, in dozens of lines.
    const int muted = muteStandardError();
    const bool found = sfml::audioDeviceOpens();
    restoreStandardError(muted);
    if (!found) {
        std::fprintf(stderr, "%s\n", NO_AUDIO_DEVICE);
        std::fflush(stderr);
        LogManager &log = LogManager::instance();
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

} // namespace kv
