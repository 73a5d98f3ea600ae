#ifndef KV_PROGRAM_RUNNER_H
#define KV_PROGRAM_RUNNER_H

// Drives the real program from the outside: starts it in a working directory of
// the test's choosing, finds its window on the X display, types on it through
// XTest, reads its pixels back, and waits for it to end.

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kvtest {

/// One pixel of a screenshot.
struct Rgb {
    unsigned char r = 0, g = 0, b = 0;
};

/// The engine colour (0 black … 7 white) a pixel shows: each channel counts as
/// lit from 100 up, so the dim edges of glyphs still read as their colour and
/// the faintest smoothing reads as black. Red, green and blue weigh 1, 2 and 4,
/// which is exactly the numbering of kv::Color.
int colourOf(Rgb pixel);

/// A rectangle of window pixels: left and top included, right and bottom not.
struct Region {
    int left, top, right, bottom;
};

/// A picture of a window, read back from the X server.
class Screenshot {
public:
    Screenshot() = default;
    Screenshot(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    bool empty() const { return pixels.empty(); }

    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    void set(int x, int y, Rgb pixel) { pixels[static_cast<size_t>(y) * w + x] = pixel; }

    /// Pixels of the region (clipped to the picture) showing the engine colour.
    int count(Region region, int colour) const;
    /// Pixels of the region that are not black.
    int countLit(Region region) const;
    /// Mean position of the pixels of the region showing the colour; false when there are none.
    bool centroid(Region region, int colour, float &x, float &y) const;
    /// The whole picture as a region.
    Region all() const { return {0, 0, w, h}; }

    /// Writes the picture as a PNG file.
    bool savePng(const std::string &path) const;

private:
    int w = 0, h = 0;
    std::vector<Rgb> pixels;
};

/// An X server of the test's own (Xvfb), stopped with the object or before.
class PrivateXServer {
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    /// Starts the server: its display name (":5"), or empty when it cannot start.
    std::string start();
    /// Ends the server and waits for it: every client loses its connection.
    void stop();

private:
    pid_t pid = -1;
};

/// The X display the tests use: $DISPLAY when set, otherwise a private Xvfb
/// started on first use and stopped when the test process ends. Empty when
/// none can be had.
std::string testDisplay();

/// Checks the condition every few milliseconds until it holds or the time is up.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

/// How the program is started.
struct RunOptions {
    /// Whether the program sees the display; false unsets DISPLAY for it.
    bool display = true;
    /// More NAME=value entries for its environment.
    std::vector<std::string> environment;
    /// Its standard output a pipe whose reader has already closed, as under
    /// `kavrin | head -c 1` once head has ended: every write to it fails.
    bool outputToClosedPipe = false;
    /// A signal sent to it before its main function runs (0: none). It starts
    /// with the signal blocked and pending, the way a launcher that blocks it
    /// leaves it, so the program meets the signal however fast the test is.
    int signalBeforeMain = 0;
    /// The program's file; empty for the build's own (kavrin in the run directory).
    std::string program;
};

/// One run of the real program.
class ProgramRunner {
public:
    /// Exit status reported by waitForExit when the program did not end in time.
    static constexpr int NOT_EXITED = -1;

    explicit ProgramRunner(std::string workDir, RunOptions options = {});
    /// Ends a program still running (SIGKILL) and closes the display connection.
    ~ProgramRunner();
    ProgramRunner(const ProgramRunner &) = delete;
    ProgramRunner &operator=(const ProgramRunner &) = delete;

    /// Starts the program with its standard streams going to files; false if it cannot be.
    bool start();
    pid_t pid() const { return child; }
    /// True while the program has not ended.
    bool running();

    /// Waits for the program's window, moves it wholly onto the screen and
    /// gives it the keyboard focus.
    bool waitForWindow(int timeoutMs);
    /// Gives the window the keyboard focus again.
    bool focus();

    /// Real key events through XTest; keys are X keysyms (XK_p, XK_space, …).
    bool press(unsigned long keysym);
    bool release(unsigned long keysym);
    /// Press and release.
    bool tap(unsigned long keysym);
    /// Press, keep down for the given time, release.
    bool hold(unsigned long keysym, int milliseconds);

    /// Moves the pointer to a pixel of the window through XTest.
    bool movePointer(int x, int y);

    /// Destroys the window from outside, as a window manager's kill does.
    bool destroyWindow();

    /// The window's pixels now; empty when there is no window to read.
    Screenshot screenshot();
    /// Takes screenshots until the test holds or the time is up. The last
    /// screenshot taken is kept in lastScreenshot().
    bool waitForScreen(const std::function<bool(const Screenshot &)> &test, int timeoutMs);
    const Screenshot &lastScreenshot() const { return last; }

    /// Waits until the program's standard output holds the text.
    bool waitForOutput(const std::string &text, int timeoutMs);

    /// Waits for the program to end: its exit status, 128 + the signal number
    /// if a signal ended it, or NOT_EXITED when the time ran out.
    int waitForExit(int timeoutMs);
    /// Sends SIGINT.
    bool interrupt();
    /// Sends the signal; false when the program has already ended.
    bool signal(int number);

    /// What the program wrote to its standard output and error streams so far.
    std::string output() const;
    std::string errors() const;
    /// Both streams, for failure messages.
    std::string describe() const;

private:
    bool openDisplay();
    unsigned long findNewWindow();
    bool sendKey(unsigned long keysym, bool down);

    std::string workDir;
    RunOptions options;
    std::string captureDir;
    pid_t child = -1;
    int exitStatus = NOT_EXITED;
    void *display = nullptr; // Display *, kept out of this header
    unsigned long window = 0;
    std::vector<unsigned long> windowsBefore;
    Screenshot last;
};

} // namespace kvtest

#endif
