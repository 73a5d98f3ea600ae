/*
 * Probes for an audio device once per run, warning on standard error and in any started log when
 * none opens.
 */
#include "AudioDevice.h"

#include "AudioBackend.h"
#include "LogManager.h"

#include <cstdio>

namespace kv {

namespace {

bool findAudioDevice()
{
    const bool found = audio::deviceOpens();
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
    // Initialised on the first call only, so later calls reuse the answer and the warning prints
    // at most once.
    static const bool available = findAudioDevice();
    return available;
}

} // namespace kv
