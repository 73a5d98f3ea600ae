#ifndef KV_MUSIC_CHECK_H
#define KV_MUSIC_CHECK_H

#include <string>

namespace kv {

/// Why a music file must not be streamed, or null when nothing that can be
/// seen without decoding it all is wrong with it. Music is read while it
/// plays, so a file that cannot play as it claims is refused while loading
/// rather than failing later in silence: a WAV file must pass the sound
/// check (waveFileFault); an OGG file's last page must be whole and end its
/// stream; and any file must open, have 1 to 8 channels, a sample rate of
/// 1000 to 384000 a second and some samples, and its last samples must read.
[[nodiscard]] const char *musicFileFault(const std::string &path);

} // namespace kv

#endif
