// A page that loads sounds and music, Ogg Vorbis and WAV, plays them, and
// tells in the log what OpenAL holds for each source: its state, whether it
// loops, and its buffer's rate, channels, bits and size. A file cut short and
// one that is no sound at all are named in the log as on the desktop.

#include "LogManager.h"
#include "Music.h"
#include "ResourceManager.h"
#include "Sound.h"

#include <AL/al.h>
#include <emscripten.h>

namespace {

// More than the page ever makes: emscripten numbers sources from 1.
constexpr ALuint MOST_SOURCES = 16;
// Longer than the tune, so a looping tune is seen playing past its end.
constexpr int PAST_THE_TUNE_MS = 3000;
constexpr int IDLE_MS = 200;

const char *stateName(ALint state)
{
    switch (state) {
    case AL_PLAYING: return "playing";
    case AL_PAUSED: return "paused";
    case AL_STOPPED: return "stopped";
    default: return "initial";
    }
}

void logSources(const char *when)
{
    kv::LogManager &log = kv::LogManager::instance();
    for (ALuint source = 1; source <= MOST_SOURCES; ++source) {
        if (!alIsSource(source))
            continue;
        ALint state = 0, looping = 0, buffer = 0, rate = 0, channels = 0, bits = 0, size = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        alGetSourcei(source, AL_LOOPING, &looping);
        alGetSourcei(source, AL_BUFFER, &buffer);
        const auto id = static_cast<ALuint>(buffer);
        alGetBufferi(id, AL_FREQUENCY, &rate);
        alGetBufferi(id, AL_CHANNELS, &channels);
        alGetBufferi(id, AL_BITS, &bits);
        alGetBufferi(id, AL_SIZE, &size);
        log.log("audio %s: source %u %s looping %d: %d Hz, %d channels, %d bits, %d bytes\n", when, source,
                stateName(state), looping, rate, channels, bits, size);
    }
}

} // namespace

int main()
{
    kv::LogManager &log = kv::LogManager::instance();
    log.setAutoFlush(true);
    if (log.start() != 0)
        return 1;
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    const int loaded[] = {
        resources.loadSound("ping.ogg", "ping"),   resources.loadMusic("tune.ogg", "tune"),
        resources.loadSound("beep.wav", "beep"),   resources.loadMusic("cut.ogg", "cut"),
        resources.loadSound("noise.ogg", "noise"),
    };
    log.log("audio loaded: %d %d %d %d %d\n", loaded[0], loaded[1], loaded[2], loaded[3], loaded[4]);
    kv::Music *tune = resources.getMusic("tune");
    for (const char *label : {"ping", "beep"})
        if (kv::Sound *sound = resources.getSound(label))
            sound->play();
    if (tune)
        tune->play();
    logSources("started");
    emscripten_sleep(PAST_THE_TUNE_MS);
    logSources("later");
    if (tune) {
        tune->pause();
        log.log("audio paused: tune playing %d\n", tune->isPlaying() ? 1 : 0);
        logSources("paused");
        tune->play();
        log.log("audio resumed: tune playing %d\n", tune->isPlaying() ? 1 : 0);
    }
    log.log("audio done\n");
    for (;;)
        emscripten_sleep(IDLE_MS);
}
