#ifndef KV_REPLAY_ARGUMENTS_H
#define KV_REPLAY_ARGUMENTS_H

#include "Settings.h"

namespace kv {

/// Reads the command-line arguments that record or replay a game, so that
/// every game takes them alike: --record FILE (Settings::recordFile),
/// --replay FILE (Settings::replayFile) and --headless (Settings::headless,
/// only with --replay). They are taken out of argv, argc counting what is
/// left, in order, for the game's own arguments. 0; or -1, argv unchanged,
/// with one line on the standard error stream saying what is wrong, after
/// the program's name.
[[nodiscard]] int takeReplayArguments(int &argc, char **argv, Settings &settings);

} // namespace kv

#endif
