#ifndef KAVRIN_COMMAND_LINE_H
#define KAVRIN_COMMAND_LINE_H

#include "GameSetup.h"

/// Reads the program's arguments: --record FILE, --replay FILE, --headless
/// (only with --replay). 0; or -1 with one line on the standard error stream
/// saying what is wrong, and how the program is used.
[[nodiscard]] int readCommandLine(int argc, const char *const *argv, SessionOptions &options);

#endif
