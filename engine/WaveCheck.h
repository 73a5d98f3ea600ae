#ifndef KV_WAVE_CHECK_H
#define KV_WAVE_CHECK_H

#include <cstdio>
#include <string>

namespace kv {

/// Why a sound file must not reach the decoder, or null when nothing that can
/// be seen without decoding is wrong with it. The decoder sizes its buffer by
/// what a WAV file's data chunk claims, so a 44-byte file claiming 4 GB of
/// samples would take 4 GB: a RIFF WAVE file is refused when a chunk before
/// its samples claims more bytes than the file holds, or when it has no data
/// chunk at all. Files of other formats pass unread.
[[nodiscard]] const char *waveFileFault(const std::string &path);

/// The same for a file already open for reading, read from its start.
[[nodiscard]] const char *waveFileFault(std::FILE *file);

} // namespace kv

#endif
