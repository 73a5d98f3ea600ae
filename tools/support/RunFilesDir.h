#ifndef KV_RUN_FILES_DIR_H
#define KV_RUN_FILES_DIR_H

#include <string>

namespace kvrun {

/// The build's run directory: the program and its run-time files.
std::string runDir();

/// A fresh directory in the system's temporary folder, made the working directory for the life of
/// the object, where the game finds its run files as the program does. The
/// old working directory comes back, and the directory goes with everything
/// in it, when the object does.
class RunFilesDir {
public:
    /// Makes <temp>/<prefix>-XXXXXX and enters it; ready() says whether both worked.
    explicit RunFilesDir(const std::string &prefix);
    ~RunFilesDir();
    RunFilesDir(const RunFilesDir &) = delete;
    RunFilesDir &operator=(const RunFilesDir &) = delete;

    [[nodiscard]] bool ready() const;
    const std::string &path() const;

    /// Links every file of the run directory here, but the log (each run
    /// writes its own) and, when withSounds is false, the sound and music
    /// files: 0, or -1 when the run directory or a link could not be made.
    [[nodiscard]] int linkRunFiles(bool withSounds = true) const;

    /// Removes the directory and everything in it now; the working directory
    /// stays where it is. Files the game keeps open stay usable.
    void remove();

private:
    std::string dir;
    std::string previous;
};

} // namespace kvrun

#endif
