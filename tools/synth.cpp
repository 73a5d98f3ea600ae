// synth: writes every sound effect and piece of music the game loads, as
// 16-bit mono PCM WAV files at 22050 Hz.
//
//   synth OUTDIR
//
// The sounds are generated rather than stored so the repository holds no
// binary audio. Noise comes from a fixed-seed generator, so every run writes
// byte-identical files and the build output does not change between builds.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Every file is scaled to this peak: loud enough to hear over the wind, with
// headroom for SFML mixing several sounds at once.
constexpr double kEffectPeak = 0.5;
constexpr double kMusicPeak = 0.35;

using Samples = std::vector<double>;

std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5); }

// xorshift32: tiny, fast and, above all, the same on every platform.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}

    // White noise in [-1, 1).
    double next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass; cutoff in Hz may change from sample to sample.
class LowPass {
public:
    double process(double in, double cutoffHz)
    {
        const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
        state_ += a * (in - state_);
        return state_;
    }

private:
    double state_ = 0.0;
};

// Oscillator that keeps its phase while the frequency glides, so sweeps are
// free of the discontinuities a plain sin(2*pi*f(t)*t) would produce.
class Oscillator {
public:
    double sine(double hz) { return std::sin(advance(hz)); }

    // Soft square: odd harmonics only, rolled off so it buzzes without aliasing.
    double square(double hz)
    {
        const double p = advance(hz);
        return std::sin(p) + std::sin(3 * p) / 3 + std::sin(5 * p) / 5;
    }

    double triangle(double hz)
    {
        const double p = advance(hz) / kTwoPi; // [0, 1)
        return 1.0 - 4.0 * std::fabs(p - 0.5);
    }

private:
    double advance(double hz)
    {
        const double current = phase_;
        phase_ += kTwoPi * hz / kRate;
        if (phase_ >= kTwoPi)
            phase_ -= kTwoPi;
        return current;
    }

    double phase_ = 0.0;
};

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Exponential glide from `from` to `to` as t goes from 0 to 1; pitch sweeps
// sound even to the ear only on a logarithmic scale.
double glide(double from, double to, double t) { return from * std::pow(to / from, t); }

void scaleToPeak(Samples &s, double peak)
{
    double max = 0.0;
    for (double v : s)
        max = std::max(max, std::fabs(v));
    if (max <= 0.0)
        return;
    for (double &v : s)
        v *= peak / max;
}

// A waveform that starts or stops at full amplitude clicks; ramp both ends.
void fadeEdges(Samples &s, double seconds)
{
    const std::size_t n = std::min(samplesFor(seconds), s.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(kPi * i / n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

Samples finishEffect(Samples s)
{
    scaleToPeak(s, kEffectPeak);
    fadeEdges(s, 0.005);
    return s;
}

// For looping noise: `s` holds the loop plus `overlap` extra samples. The
// extra tail is crossfaded into the head, so the sample after the last one of
// the loop is, in effect, the continuation the generator would have produced.
Samples closeLoop(const Samples &s, std::size_t overlap)
{
    const std::size_t loop = s.size() - overlap;
    Samples out(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(loop));
    for (std::size_t i = 0; i < overlap; ++i) {
        const double t = 0.5 * kPi * i / overlap; // equal power: noise is uncorrelated
        out[i] = s[i] * std::sin(t) + s[loop + i] * std::cos(t);
    }
    return out;
}

// ---- notes for the tunes ----

// One plucked note of `length` samples added at `start`. It rises from zero
// and dies back to exactly zero inside its own slot, so a tune made of such
// notes begins and ends in silence and loops without a click.
void addNote(Samples &out, std::size_t start, std::size_t length, int midi, double level, double decayPerSecond,
             bool soft)
{
    if (midi <= 0)
        return;
    const double hz = midiToHz(midi);
    const std::size_t attack = samplesFor(0.006);
    const std::size_t release = samplesFor(0.02);
    Oscillator osc;
    Oscillator overtone;
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
        double env = std::exp(-decayPerSecond * i / kRate);
        if (i < attack)
            env *= static_cast<double>(i) / attack;
        if (i + release >= length)
            env *= static_cast<double>(length - 1 - i) / release;
        const double tone =
            soft ? osc.sine(hz) + 0.3 * overtone.sine(2 * hz) : osc.triangle(hz) + 0.25 * overtone.sine(2 * hz);
        out[start + i] += level * env * tone;
    }
}

// Notes given per step; 0 is a rest. Each note fills `stepsPerNote` steps.
void addLine(Samples &out, const std::vector<int> &notes, std::size_t stepLength, std::size_t stepsPerNote,
             double level, double decay, bool soft)
{
    const std::size_t len = stepLength * stepsPerNote;
    for (std::size_t i = 0; i < notes.size(); ++i)
        addNote(out, i * len, len, notes[i], level, decay, soft);
}

// ---- effects ----

Samples jumpSound()
{
    Samples s(samplesFor(0.25));
    Oscillator osc;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.size();
        s[i] = osc.square(glide(280, 900, t)) * (1.0 - 0.7 * t);
    }
    return finishEffect(s);
}

Samples chargeUp()
{
    Samples s(samplesFor(1.8));
    Oscillator osc;
    Oscillator wobble;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.size();
        const double vibrato = 1.0 + 0.02 * wobble.sine(6.0 + 6.0 * t);
        s[i] = osc.triangle(glide(140, 620, t) * vibrato) * (0.4 + 0.6 * t);
    }
    return finishEffect(s);
}

Samples boom()
{
    Samples s(samplesFor(0.6));
    Noise noise(0xB00Bu);
    LowPass filter;
    Oscillator rumble;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double sec = static_cast<double>(i) / kRate;
        const double t = static_cast<double>(i) / s.size();
        const double burst = filter.process(noise.next(), glide(4000, 300, t)) * std::exp(-9.0 * sec);
        const double low = rumble.sine(glide(70, 35, t)) * std::exp(-4.0 * sec);
        s[i] = 1.6 * burst + low;
    }
    return finishEffect(s);
}

Samples scream()
{
    Samples s(samplesFor(1.2));
    Oscillator osc;
    Oscillator waver;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.size();
        const double hz = glide(950, 180, t) * (1.0 + 0.06 * waver.sine(7.5));
        s[i] = osc.square(hz) * (1.0 - 0.6 * t);
    }
    return finishEffect(s);
}

Samples winFanfare()
{
    Samples s(samplesFor(1.5));
    const std::size_t step = samplesFor(0.15);
    const int arpeggio[] = {72, 76, 79}; // C E G, then the chord rings out
    for (std::size_t i = 0; i < 3; ++i)
        addNote(s, i * step, step, arpeggio[i], 1.0, 3.0, false);
    const std::size_t held = s.size() - 3 * step;
    for (int note : {72, 76, 79, 84})
        addNote(s, 3 * step, held, note, 0.5, 1.5, false);
    return finishEffect(s);
}

Samples fire()
{
    Samples s(samplesFor(0.3));
    Noise noise(0xF17Eu);
    Oscillator osc;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.size();
        const double zap = osc.square(glide(1400, 250, t));
        s[i] = (zap + 0.4 * noise.next() * (1.0 - t)) * std::exp(-5.0 * t);
    }
    return finishEffect(s);
}

Samples explode()
{
    Samples s(samplesFor(0.9));
    Noise noise(0xE7Du);
    LowPass filter;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double sec = static_cast<double>(i) / kRate;
        s[i] = filter.process(noise.next(), 900) * std::exp(-5.0 * sec);
    }
    return finishEffect(s);
}

Samples nuke()
{
    Samples s(samplesFor(1.4));
    Noise noise(0x2ADu);
    LowPass filter;
    Oscillator rumble;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.size();
        const double swell = t < 0.1 ? t / 0.1 : std::exp(-2.5 * (t - 0.1));
        const double roar = filter.process(noise.next(), glide(2500, 150, t));
        s[i] = (roar + 0.5 * rumble.sine(glide(50, 28, t))) * swell;
    }
    return finishEffect(s);
}

Samples footsteps()
{
    Samples s(samplesFor(0.8));
    Noise noise(0xF007u);
    LowPass filter;
    const std::size_t stride = samplesFor(0.2);
    const std::size_t thump = samplesFor(0.05);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t k = i % stride;
        const double env = k < thump ? std::sin(kPi * k / thump) : 0.0;
        s[i] = filter.process(noise.next(), 350) * env;
    }
    return finishEffect(s);
}

Samples fall()
{
    Samples s(samplesFor(1.0));
    Oscillator osc;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / s.size();
        s[i] = osc.sine(glide(1500, 200, t)) * (1.0 - 0.5 * t);
    }
    return finishEffect(s);
}

Samples gameOverTune()
{
    Samples s(samplesFor(1.4));
    const std::size_t step = samplesFor(0.35);
    const int notes[] = {67, 63, 60}; // G Eb C: down a minor chord
    for (std::size_t i = 0; i < 3; ++i)
        addNote(s, i * step, step, notes[i], 1.0, 2.0, false);
    addNote(s, 3 * step, s.size() - 3 * step, 48, 0.8, 1.5, true);
    return finishEffect(s);
}

// ---- music (played looping) ----

// 32 eighth notes of 5512 samples: 176384 samples, about 8 s at 120 bpm.
Samples menuMusic()
{
    const std::size_t eighth = 5512;
    Samples s(eighth * 32);
    const std::vector<int> melody = {
        76, 79, 81, 79, 76, 74, 72, 74, // C
        76, 0,  81, 84, 83, 81, 76, 0,  // Am
        77, 81, 84, 81, 77, 76, 74, 72, // F
        74, 79, 83, 79, 74, 71, 74, 0,  // G
    };
    const std::vector<int> bass = {
        48, 55, 48, 55, 45, 52, 45, 52, 41, 48, 41, 48, 43, 50, 43, 50,
    };
    addLine(s, melody, eighth, 1, 0.6, 4.0, false);
    addLine(s, bass, eighth, 2, 0.8, 2.0, true);
    scaleToPeak(s, kMusicPeak);
    return s;
}

// Six seconds of wind: low-passed noise whose brightness and loudness swell in
// gusts. Both gust cycles divide six seconds exactly, so only the noise itself
// needs the crossfade to loop.
Samples wind()
{
    const std::size_t loop = samplesFor(6.0);
    const std::size_t overlap = samplesFor(0.05);
    Samples s(loop + overlap);
    Noise noise(0x3D11Du);
    LowPass filter;
    LowPass body;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double sec = static_cast<double>(i) / kRate;
        const double gust = 0.5 + 0.3 * std::sin(kTwoPi * sec / 6.0) + 0.2 * std::sin(kTwoPi * sec / 2.0 + 1.0);
        const double hiss = filter.process(noise.next(), 250 + 900 * gust);
        s[i] = body.process(hiss, 1800) * (0.35 + 0.65 * gust);
    }
    s = closeLoop(s, overlap);
    scaleToPeak(s, kMusicPeak);
    return s;
}

// A brisk A-minor arpeggio, 16 steps of a quarter second: about 4 s.
Samples startMusic()
{
    const std::size_t step = 5512;
    Samples s(step * 16);
    const std::vector<int> arp = {
        69, 72, 76, 72, 69, 72, 76, 81, 65, 69, 72, 69, 67, 71, 74, 79,
    };
    const std::vector<int> bass = {45, 45, 41, 43};
    addLine(s, arp, step, 1, 0.5, 5.0, false);
    addLine(s, bass, step, 4, 0.8, 1.0, true);
    scaleToPeak(s, kMusicPeak);
    return s;
}

// A bass riff over ticking hi-hats, 24 steps: about 6 s.
Samples inGameMusic()
{
    const std::size_t step = 5512;
    Samples s(step * 24);
    const std::vector<int> bass = {
        40, 0, 40, 43, 0, 45, 40, 0, 40, 43, 47, 45, 38, 0, 38, 41, 0, 43, 38, 0, 38, 45, 43, 41,
    };
    addLine(s, bass, step, 1, 1.0, 3.0, true);
    Noise noise(0x1A7u);
    const std::size_t tick = samplesFor(0.03);
    for (std::size_t n = 0; n < 24; ++n) {
        LowPass low; // the hi-hat is noise minus its low end
        const double level = n % 2 ? 0.15 : 0.3;
        for (std::size_t i = 0; i < tick; ++i) {
            const double v = noise.next();
            const double env = std::sin(kPi * i / tick);
            s[n * step + i] += level * env * (v - low.process(v, 3000));
        }
    }
    scaleToPeak(s, kMusicPeak);
    return s;
}

// ---- output ----

void putLE(std::string &out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

bool writeWav(const std::filesystem::path &path, const Samples &samples)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    putLE(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    putLE(bytes, 16, 4); // fmt chunk size
    putLE(bytes, 1, 2);  // PCM
    putLE(bytes, 1, 2);  // mono
    putLE(bytes, kRate, 4);
    putLE(bytes, kRate * 2, 4); // byte rate
    putLE(bytes, 2, 2);         // block align
    putLE(bytes, 16, 2);        // bits per sample
    bytes += "data";
    putLE(bytes, dataBytes, 4);
    for (double v : samples) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        putLE(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(q)) & 0xFFFFu, 2);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

struct Track {
    const char *file;
    Samples (*make)();
};

const Track kTracks[] = {
    {"jump-sound.wav", jumpSound},
    {"chargeUp.wav", chargeUp},
    {"boom.wav", boom},
    {"scream.wav", scream},
    {"win.wav", winFanfare},
    {"fire.wav", fire},
    {"explode.wav", explode},
    {"nuke.wav", nuke},
    {"footsteps.wav", footsteps},
    {"fall.wav", fall},
    {"game-over.wav", gameOverTune},
    {"menu-music.wav", menuMusic},
    {"wind.wav", wind},
    {"start-music.wav", startMusic},
    {"In-game-music.wav", inGameMusic},
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "synth") << " OUTDIR\n";
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "synth: cannot create directory " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    for (const Track &track : kTracks) {
        const std::filesystem::path path = dir / track.file;
        if (!writeWav(path, track.make())) {
            std::cerr << "synth: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
