#!/usr/bin/python3
"""Writes the sounds the browser test's audio page loads, into the folder given:

  audio_files.py OUTDIR

tones as 16-bit PCM WAV files, two of them encoded as Ogg Vorbis by oggenc, an Ogg
file cut short and a file that is no sound at all. The test reads the shapes below
to know what OpenAL must hold for each."""

import math
import os
import struct
import subprocess
import sys
import wave

# name, channels, sample rate, frames, whether oggenc encodes it.
SOUNDS = [
    ("ping", 1, 22050, 11025, True),
    ("tune", 2, 44100, 88200, True),
    ("beep", 1, 22050, 5513, False),
]
CUT = "cut.ogg"
NOT_A_SOUND = "noise.ogg"


def write_tone(path, channels, rate, frames, pitch):
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        samples = []
        for i in range(frames):
            value = int(12000 * math.sin(2 * math.pi * pitch * i / rate))
            samples.extend([value] * channels)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for index, (name, channels, rate, frames, encoded) in enumerate(SOUNDS):
        wav = os.path.join(folder, name + ".wav")
        write_tone(wav, channels, rate, frames, 330 * (index + 1))
        if encoded:
            subprocess.run(["oggenc", "-Q", "-q", "2", "-o", os.path.join(folder, name + ".ogg"), wav], check=True)
            os.remove(wav)
    with open(os.path.join(folder, "tune.ogg"), "rb") as f:
        whole = f.read()
    with open(os.path.join(folder, CUT), "wb") as f:
        f.write(whole[: len(whole) // 2])
    with open(os.path.join(folder, NOT_A_SOUND), "wb") as f:
        f.write(b"not a sound at all")


if __name__ == "__main__":
    main()
