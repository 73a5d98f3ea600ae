#ifndef KV_SYSTEM_FOLDERS_H
#define KV_SYSTEM_FOLDERS_H

#include <string>

namespace kv {

/// The absolute path of the folder that holds the running program's file,
/// wherever the program was started from, so that a game finds the files it
/// keeps beside the program or at a fixed place from it. Empty when the
/// system cannot tell.
[[nodiscard]] std::string programFolder();

/// The folder the system sets aside for what a user's programs keep between
/// runs and nobody needs to back up, such as logs: on Linux $XDG_STATE_HOME,
/// or ~/.local/state when that is not set. It may not exist yet; empty when
/// the user has none.
[[nodiscard]] std::string userStateFolder();

} // namespace kv

#endif
