#ifndef KV_TEST_SUPPORT_H
#define KV_TEST_SUPPORT_H

#include "Event.h"
#include "Object.h"
#include "RunFilesDir.h"
#include "Settings.h"

#include <functional>
#include <string>
#include <vector>

namespace kvtest {

/// Sets an environment variable for this process; an existing value stays
/// unless replace is true.
void setEnvironment(const char *name, const char *value, bool replace = true);

/// Removes an environment variable from this process.
void clearEnvironment(const char *name);

/// Keeps the games this process starts off the window system, on any system:
/// no display for X11, and KV_HEADLESS for Windows, which always has one.
void runWithoutWindow();

/// A landscape game's settings: a 960 x 540 picture with a grid of 120 x 30
/// cells fitted to it, so cells are 8 x 18 pixels.
[[nodiscard]] kv::Settings landscapeOf120By30();

/// The most memory this process has held at once, in kilobytes (on Windows
/// its peak working set); -1 where the system does not say.
[[nodiscard]] long peakMemoryKb();

/// A fresh temporary directory made the working directory for the life of
/// the object; the old working directory comes back and the directory goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &path() const;

    /// Writes a file in the directory, byte for byte.
    void write(const std::string &name, const std::string &content) const;

    /// Reads a file of the directory; empty when it is missing.
    std::string read(const std::string &name) const;

    /// Links every file of the game's run directory into this one.
    void linkRunFiles() const;

private:
    kvrun::RunFilesDir dir;
};

using kvrun::runDir;

/// One event as a recording object saw it.
struct Seen {
    int objectId;
    std::string type;
    int key = -1;       // keyboard: key code
    int action = -1;    // keyboard or mouse action
    float x = 0, y = 0; // mouse position, or collision position
    int step = 0;
    int movingId = -1, otherId = -1;
};

/// Everything every recording object has seen, in order.
std::vector<Seen> &journal();

/// An object that writes every event it receives into the journal, and runs
/// an optional reaction, so tests can watch delivery order and side effects.
class Recorder : public kv::Object {
public:
    explicit Recorder(const std::string &type = "Recorder");
    ~Recorder() override;

    int handleEvent(const kv::Event *event) override;
    int draw() override;

    /// Runs on every event after it is recorded.
    std::function<void(Recorder &, const kv::Event *)> onEvent;
    /// Runs in the destructor.
    std::function<void(Recorder &)> onDestroy;
    int drawCount = 0;
};

/// Ids of the recording objects destroyed so far, in order.
std::vector<int> &destroyed();

/// Runs a callable with standard output and error captured.
struct Captured {
    std::string out;
    std::string err;
};
Captured capture(const std::function<void()> &body);

} // namespace kvtest

#endif
