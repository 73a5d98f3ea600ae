#ifndef KV_WAVE_CHECK_H
#define KV_WAVE_CHECK_H

#include <cstdio>
#include <string>

namespace kv {

/// The most channels a sound or music may have: what the audio devices of
/// both SFML versions play.
inline constexpr unsigned MOST_AUDIO_CHANNELS = 8;

/// Why a sound file must not reach the decoder, or null when nothing that can
/// be seen without decoding is wrong with it. The decoder sizes its buffer by
/// what a WAV file's data chunk claims, so a 44-byte file claiming 4 GB of
/// samples would take 4 GB; and it divides by fields of the format chunk. A
/// RIFF WAVE file is refused when its data chunk claims more bytes than the
/// file holds, comes before a format chunk, or is missing, or when the format
/// chunk has no channels, no sample rate, samples under a byte or more than 8
/// channels (what the audio devices play). Files of other formats pass unread.
[[nodiscard]] const char *waveFileFault(const std::string &path);

/// The same for a file already open for reading, read from its start.
[[nodiscard]] const char *waveFileFault(std::FILE *file);

} // namespace kv

#endif
