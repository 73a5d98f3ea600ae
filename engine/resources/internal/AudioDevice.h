#ifndef KV_AUDIO_DEVICE_H
#define KV_AUDIO_DEVICE_H

namespace kv {

/// The line that tells, once a run, that sounds and music cannot be heard.
inline constexpr const char *NO_AUDIO_DEVICE = "Warning: No audio device: sounds and music stay silent.";

/// True when there is a device to play sounds and music on. Asked when the
/// first sound or music is loaded, and once a run: without a device,
/// NO_AUDIO_DEVICE goes to the standard error stream and, when it is open, to
/// the log, and nothing that plays is made (each would complain of the missing
/// device on every call).
[[nodiscard]] bool audioDeviceAvailable();

} // namespace kv

#endif
