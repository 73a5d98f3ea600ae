#ifndef KAVRIN_COMMAND_LINE_H
#define KAVRIN_COMMAND_LINE_H

#include "GameSetup.h"

/// Reads the program's arguments: --record FILE, --replay FILE, --headless
/// (only with --replay), as every kv game reads them. 0; or -1 with one line
/// on the standard error stream saying what is wrong, and how the program is used.
[[nodiscard]] int readCommandLine(int argc, char **argv, SessionOptions &options);

/// The installed game keeps its last session's recording in the player's
/// state folder, for a bug report, unless the command line asks for another
/// recording or a replay: folders.log/last-session.kvrec, at most 16 MB.
void keepLastSession(const GameFolders &folders, SessionOptions &options);

/// The file the installed game keeps its last session in, within its log folder.
inline constexpr const char *LAST_SESSION_FILE = "last-session.kvrec";

#endif
