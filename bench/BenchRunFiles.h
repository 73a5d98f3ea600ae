#ifndef KV_BENCH_RUN_FILES_H
#define KV_BENCH_RUN_FILES_H

/// Makes a scratch directory holding links to the run files (font, sprites,
/// sounds) the working directory, as the program expects them, once per
/// process; it is removed when the process ends. False when that fails.
bool enterRunFilesDir();

#endif
