/*
 * Runs the real program as a child process and drives it from outside. start forks and execs it in
 * the working directory, with an environment built from the test's own and stdout and stderr sent
 * to files in a fresh temporary directory. running reaps it without blocking and caches its
 * status. waitForWindow picks out its new window on the test display (the given one or a private
 * Xvfb), and the key, pointer and screenshot methods then act on that window through XTest and
 * XGetImage. Every wait polls against a steady-clock deadline, so start must come before
 * waitForWindow, which must come before input or screenshots.
 */
#include "ProgramRunner.h"

#include "SfmlTestCompat.h"
#include "TestSupport.h"
#include "XWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <link.h>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The test process's own environment, copied into each child's environment by environmentFor.
extern char **environ;

namespace kvtest {

namespace {

// Windows are matched by this title; findNewWindow also skips any that existed before start, so a
// window left over from an earlier run is never taken.
const char *const WINDOW_TITLE = "SFML - Hello, World!";
// Joined onto runDir() when RunOptions::program is empty.
const char *const PROGRAM_NAME = "kavrin";
constexpr int POLL_INTERVAL_MS = 20;
// A screenshot of the whole window costs some milliseconds of both processes'
// time, so the screen is polled less often than files and the process state.
constexpr int SCREEN_POLL_INTERVAL_MS = 50;

using Deadline = std::chrono::steady_clock::time_point;

// The steady clock is used so that changes to the wall clock cannot stretch or cut short a wait.
Deadline deadlineIn(int milliseconds)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

bool passed(Deadline deadline) { return std::chrono::steady_clock::now() >= deadline; }

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

Display *asDisplay(void *display) { return static_cast<Display *>(display); }

// The window may vanish between two requests when the program ends; such
// errors are expected and must not end the test process.
int ignoreXError(Display *, XErrorEvent *) { return 0; }

// Binary mode keeps the bytes exactly as the program wrote them, with no newline translation.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Reads one colour channel of a pixel value through its mask, as 0 to 255.
class Channel {
public:
    // shift counts the mask's zero bits below its lowest set bit, and top is the channel's largest
    // raw value. For the 16-bit red mask 0xf800, shift is 11 and top is 31. A zero mask skips the
    // loop, which would otherwise never end, leaving top at 1 so of() returns 0.
    explicit Channel(unsigned long channelMask) : mask(channelMask)
    {
        if (mask == 0)
            return;
        while (!((mask >> shift) & 1UL))
            ++shift;
        top = mask >> shift;
    }
    unsigned char of(unsigned long pixel) const
    {
        // Scales the raw field to 0..255: with top 31, a raw 31 gives 255 and a raw 16 gives
        // 16*255/31 = 131.
        return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top);
    }

private:
    unsigned long mask;
    int shift = 0;
    unsigned long top = 1;
};

/// True for the usual layout of a 24-bit TrueColor screen: four bytes a pixel, blue first.
bool isPlainBgrx(const XImage *image)
{
    return image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000
           && image->green_mask == 0xff00 && image->blue_mask == 0xff;
}

// A plain BGRX image takes the fast byte path; any other layout goes through the masks one pixel
// at a time.
Screenshot fromXImage(XImage *image)
{
    Screenshot shot(image->width, image->height);
    if (isPlainBgrx(image)) {
        // A full window is a million pixels, read many times a second while the
        // program runs next to it: bytes are copied straight, not pixel by pixel.
        const auto *bytes = reinterpret_cast<const unsigned char *>(image->data);
        for (int y = 0; y < image->height; ++y) {
            // Rows start bytes_per_line apart, because the server may pad a row beyond width*4
            // bytes.
            const unsigned char *p = bytes + static_cast<size_t>(y) * image->bytes_per_line;
            for (int x = 0; x < image->width; ++x, p += 4)
                shot.set(x, y, Rgb{p[2], p[1], p[0]});
        }
        return shot;
    }
    // The general path reads each pixel through the image's own masks and scales every channel to
    // 0..255.
    const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            Rgb pixel;
            pixel.r = red.of(p);
            pixel.g = green.of(p);
            pixel.b = blue.of(p);
            shot.set(x, y, pixel);
        }
    return shot;
}

#if defined(__SANITIZE_ADDRESS__)
int findAsanRuntime(dl_phdr_info *info, size_t, void *found)
{
    if (info->dlpi_name && std::strstr(info->dlpi_name, "/libasan.so"))
        *static_cast<std::string *>(found) = info->dlpi_name;
    return 0;
}

/// In a sanitizer build the program's GL driver is unloaded when its window's
/// display connection closes at exit, just before the leak check; what the
/// driver keeps in its globals then reads as leaked, from a module that no
/// suppression can name. Loaded with the program from the start (after the
/// ASan runtime, which must come first), the driver stays until the check.
std::string keepGraphicsDriverLoaded()
{
    std::string asan;
    dl_iterate_phdr(findAsanRuntime, &asan);
    if (asan.empty())
        return "";
    // The driver is looked for in a dri directory beside the ASan runtime, so both come from the
    // same library tree.
    const std::string driver = asan.substr(0, asan.rfind('/')) + "/dri/swrast_dri.so";
    if (access(driver.c_str(), R_OK) != 0)
        return "";
    // The result is keyed as LD_PRELOAD in environmentFor, so it replaces any LD_PRELOAD the
    // test's own environment carries.
    return "LD_PRELOAD=" + asan + ":" + driver;
}
#endif

/// The writing end of a pipe nobody reads from any more; -1 when none can be had.
int closedPipe()
{
    // O_CLOEXEC keeps this end out of other children; the read end is closed at once, so the pipe
    // has no reader from the start.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    close(ends[0]);
    return ends[1];
}

/// Leaves the signal pending for the process, held back until it unblocks
/// it; both survive exec. Only async-signal-safe calls: it runs after fork.
void sendBlocked(int number)
{
    // Blocking first means kill() only marks the signal pending, so it cannot act before exec.
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, number);
    sigprocmask(SIG_BLOCK, &held, nullptr);
    kill(getpid(), number);
}

// The whole entry when it holds no '='.
std::string nameOf(const std::string &entry) { return entry.substr(0, entry.find('=')); }

/// The test's own environment with the run's settings over it.
std::vector<std::string> environmentFor(const RunOptions &options)
{
    // Keyed by name, so each later write replaces an earlier one. DISPLAY is erased so that with
    // display false the child has none; the fixed settings come next, and options.environment goes
    // last so it can override both. The result comes out sorted by name.
    std::map<std::string, std::string> byName;
    for (char **entry = environ; *entry; ++entry)
        byName[nameOf(*entry)] = *entry;
    byName.erase("DISPLAY");

    std::vector<std::string> settings = {"ALSOFT_DRIVERS=null"};
    if (options.display)
        settings.push_back("DISPLAY=" + testDisplay());
#if defined(__SANITIZE_ADDRESS__)
    if (const std::string preload = keepGraphicsDriverLoaded(); !preload.empty())
        settings.push_back(preload);
#endif
    settings.insert(settings.end(), options.environment.begin(), options.environment.end());
    for (const std::string &setting : settings)
        byName[nameOf(setting)] = setting;

    std::vector<std::string> env;
    for (const auto &entry : byName)
        env.push_back(entry.second);
    return env;
}

} // namespace

// The condition is checked before the deadline, so it runs at least once even with a zero timeout,
// and a condition that holds just as time runs out still counts.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    const Deadline deadline = deadlineIn(timeoutMs);
    for (;;) {
        if (condition())
            return true;
        if (passed(deadline))
            return false;
        pause(POLL_INTERVAL_MS);
    }
}

int colourOf(Rgb pixel)
{
    constexpr int LIT = 100;
    // Example: (200, 120, 40) gives red 1 plus green 2, which is 3.
    return (pixel.r >= LIT ? 1 : 0) | (pixel.g >= LIT ? 2 : 0) | (pixel.b >= LIT ? 4 : 0);
}

// Pixels start out as default Rgb, all black.
Screenshot::Screenshot(int width, int height) : w(width), h(height), pixels(static_cast<size_t>(width) * height) {}

namespace {
// A region wholly outside the picture clips to right <= left or bottom <= top, and the loops below
// then count nothing.
Region clipped(Region r, int w, int h)
{
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, w), std::min(r.bottom, h)};
}
} // namespace

int Screenshot::count(Region region, int colour) const
{
    const Region r = clipped(region, w, h);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += colourOf(at(x, y)) == colour ? 1 : 0;
    return n;
}

int Screenshot::countLit(Region region) const
{
    const Region r = clipped(region, w, h);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += colourOf(at(x, y)) != 0 ? 1 : 0;
    return n;
}

// On false, x and y are left untouched.
bool Screenshot::centroid(Region region, int colour, float &x, float &y) const
{
    const Region r = clipped(region, w, h);
    double sumX = 0, sumY = 0;
    int n = 0;
    for (int py = r.top; py < r.bottom; ++py)
        for (int px = r.left; px < r.right; ++px)
            if (colourOf(at(px, py)) == colour) {
                sumX += px;
                sumY += py;
                ++n;
            }
    if (n == 0)
        return false;
    x = static_cast<float>(sumX / n);
    y = static_cast<float>(sumY / n);
    return true;
}

// An empty picture writes nothing. Alpha is always 255, so the PNG is fully opaque.
bool Screenshot::savePng(const std::string &path) const
{
    if (empty())
        return false;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(pixels.size() * 4);
    for (const Rgb &p : pixels) {
        rgba.push_back(p.r);
        rgba.push_back(p.g);
        rgba.push_back(p.b);
        rgba.push_back(255);
    }
    return kvtest::sfml::imageFromPixels(static_cast<unsigned>(w), static_cast<unsigned>(h), rgba.data())
        .saveToFile(path);
}

PrivateXServer::~PrivateXServer() { stop(); }

// Idempotent: pid is reset to -1, so the destructor after an explicit stop does nothing.
void PrivateXServer::stop()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

// With -displayfd, Xvfb picks a free display number and writes it to the pipe, ended by a newline.
// PR_SET_PDEATHSIG ends the server if the test process dies first. An exec failure exits 127
// without writing, which the parent sees as end of file.
std::string PrivateXServer::start()
{
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    const std::string fdText = std::to_string(fds[1]);
    pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", "1280x1600x24", "-nolisten", "tcp",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    // The parent closes its write end, so the read end reports hang-up once the child has exited
    // or closed its copy.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return "";
    }
    std::string number;
    pollfd reader{fds[0], POLLIN, 0};
    const Deadline deadline = deadlineIn(10000);
    // Polls in 100 ms steps for up to 10 s; a poll error or end of file stops the loop, and a full
    // line stops it early.
    while (!passed(deadline) && poll(&reader, 1, 100) >= 0) {
        char buffer[16];
        if (!(reader.revents & (POLLIN | POLLHUP)))
            continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<size_t>(n));
        if (number.find('\n') != std::string::npos)
            break;
    }
    close(fds[0]);
    number.erase(std::remove(number.begin(), number.end(), '\n'), number.end());
    // Example: "5\n" becomes ":5"; nothing read gives empty.
    return number.empty() ? "" : ":" + number;
}

std::string testDisplay()
{
    // Worked out once per process; an empty result is cached too, so a failed Xvfb start is not
    // retried. The static server lives until the process exits, and its destructor then stops
    // Xvfb.
    static const std::string name = [] {
        const char *given = std::getenv("DISPLAY");
        if (given && *given)
            return std::string(given);
        static PrivateXServer server;
        const std::string started = server.start();
        // setenv makes later XOpenDisplay calls and any child that inherits the environment find
        // this server.
        if (!started.empty())
            setenv("DISPLAY", started.c_str(), 1);
        return started;
    }();
    return name;
}

ProgramRunner::ProgramRunner(std::string dir, RunOptions runOptions)
    : workDir(std::move(dir)), options(std::move(runOptions))
{
}

ProgramRunner::~ProgramRunner()
{
    if (running()) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    // The capture files and their directory are removed only after the child has been reaped.
    if (display)
        XCloseDisplay(asDisplay(display));
    if (!captureDir.empty()) {
        unlink((captureDir + "/stdout.txt").c_str());
        unlink((captureDir + "/stderr.txt").c_str());
        rmdir(captureDir.c_str());
    }
}

bool ProgramRunner::openDisplay()
{
    if (display)
        return true;
    const std::string name = testDisplay();
    if (name.empty())
        return false;
    // The handler is process-wide and is set before the first request to this display.
    XSetErrorHandler(ignoreXError);
    display = XOpenDisplay(name.c_str());
    return display != nullptr;
}

bool ProgramRunner::start()
{
    // A runner starts at most one program; a second call returns false.
    if (child > 0)
        return false;
    char pattern[] = "/tmp/kv-run-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    // Stored before anything else can fail, so the destructor removes the directory in every case.
    captureDir = pattern;
    if (options.display) {
        if (!openDisplay())
            return false;
        // Windows with the title that already exist are recorded so findNewWindow can tell the
        // program's window apart.
        windowsBefore = windowsTitled(asDisplay(display), WINDOW_TITLE);
    }

    const std::string program = options.program.empty() ? runDir() + "/" + PROGRAM_NAME : options.program;
    // The environment and argv are built before fork, because only async-signal-safe calls may run
    // in the child.
    const std::vector<std::string> env = environmentFor(options);
    std::vector<char *> envp;
    for (const std::string &entry : env)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};

    // With outputToClosedPipe no stdout.txt is created, so output() stays empty.
    const int out = options.outputToClosedPipe
                        ? closedPipe()
                        : open((captureDir + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open((captureDir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || err < 0 || in < 0) {
        for (const int fd : {out, err, in})
            if (fd >= 0)
                close(fd);
        return false;
    }

    child = fork();
    if (child == 0) {
        // dup2 leaves the descriptor copies at 0 to 2 without O_CLOEXEC, so only those survive
        // exec. A chdir failure exits 126 and an exec failure 127.
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(workDir.c_str()) != 0)
            _exit(126);
        if (options.signalBeforeMain != 0)
            sendBlocked(options.signalBeforeMain);
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    close(in);
    close(out);
    close(err);
    return child > 0;
}

// A child can be reaped only once, so its status is kept in exitStatus; for example, death by
// SIGKILL (9) is recorded as 137.
bool ProgramRunner::running()
{
    if (child <= 0 || exitStatus != NOT_EXITED)
        return false;
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == 0)
        return true;
    if (done == child)
        exitStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    else
        exitStatus = 255; // lost track of it: count as a failure
    return false;
}

unsigned long ProgramRunner::findNewWindow()
{
    // Only a window that is both new and viewable counts; 0 means none was found.
    for (Window w : windowsTitled(asDisplay(display), WINDOW_TITLE))
        if (std::find(windowsBefore.begin(), windowsBefore.end(), w) == windowsBefore.end()
            && isViewable(asDisplay(display), w))
            return w;
    return 0;
}

bool ProgramRunner::waitForWindow(int timeoutMs)
{
    if (!openDisplay())
        return false;
    const Deadline deadline = deadlineIn(timeoutMs);
    // The wait ends early if the program exits before showing a window.
    while (running() && !passed(deadline)) {
        if (const unsigned long found = findNewWindow()) {
            window = found;
            // The program centres its 1536-pixel-high window, which leaves its
            // top off a 1600-pixel screen; off-screen pixels cannot be read back.
            XMoveWindow(asDisplay(display), window, 0, 0);
            XRaiseWindow(asDisplay(display), window);
            XSync(asDisplay(display), False);
            return focus();
        }
        pause(POLL_INTERVAL_MS);
    }
    return false;
}

bool ProgramRunner::focus()
{
    if (!display || !window)
        return false;
    XSetInputFocus(asDisplay(display), window, RevertToParent, CurrentTime);
    XSync(asDisplay(display), False);
    return true;
}

bool ProgramRunner::sendKey(unsigned long keysym, bool down)
{
    if (!display)
        return false;
    // A keysym the server's keymap cannot type has no keycode and fails here.
    const KeyCode code = XKeysymToKeycode(asDisplay(display), keysym);
    if (code == 0)
        return false;
    const bool sent = XTestFakeKeyEvent(asDisplay(display), code, down ? True : False, CurrentTime);
    // XSync flushes the fake event to the server before returning.
    XSync(asDisplay(display), False);
    return sent;
}

bool ProgramRunner::press(unsigned long keysym) { return sendKey(keysym, true); }

bool ProgramRunner::release(unsigned long keysym) { return sendKey(keysym, false); }

// The release is sent only if the press succeeded; there is no pause between them.
bool ProgramRunner::tap(unsigned long keysym) { return press(keysym) && release(keysym); }

bool ProgramRunner::hold(unsigned long keysym, int milliseconds)
{
    if (!press(keysym))
        return false;
    pause(milliseconds);
    return release(keysym);
}

bool ProgramRunner::movePointer(int x, int y)
{
    if (!display || !window)
        return false;
    Display *d = asDisplay(display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTestFakeMotionEvent takes root-window coordinates, so window pixels are translated first.
    if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &rootX, &rootY, &child))
        return false;
    const bool sent = XTestFakeMotionEvent(d, DefaultScreen(d), rootX, rootY, CurrentTime);
    XSync(d, False);
    return sent;
}

bool ProgramRunner::destroyWindow()
{
    if (!display || !window)
        return false;
    XDestroyWindow(asDisplay(display), window);
    XSync(asDisplay(display), False);
    // Cleared so that later screenshots, focus and pointer moves return empty or false.
    window = 0;
    return true;
}

Screenshot ProgramRunner::screenshot()
{
    if (!display || !window)
        return {};
    Display *d = asDisplay(display);
    XWindowAttributes attributes;
    // An unmapped window yields an empty screenshot rather than a read error.
    if (!XGetWindowAttributes(d, window, &attributes) || attributes.map_state != IsViewable)
        return {};
    XImage *image = XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    Screenshot shot = fromXImage(image);
    XDestroyImage(image);
    return shot;
}

bool ProgramRunner::waitForScreen(const std::function<bool(const Screenshot &)> &test, int timeoutMs)
{
    const Deadline deadline = deadlineIn(timeoutMs);
    for (;;) {
        // Only non-empty shots replace last, so lastScreenshot() keeps the final picture even
        // after the window is gone.
        Screenshot shot = screenshot();
        if (!shot.empty()) {
            last = std::move(shot);
            if (test(last))
                return true;
        }
        if (passed(deadline) || !running())
            return false;
        pause(SCREEN_POLL_INTERVAL_MS);
    }
}

bool ProgramRunner::waitForOutput(const std::string &text, int timeoutMs)
{
    const Deadline deadline = deadlineIn(timeoutMs);
    for (;;) {
        // Liveness is sampled before the output is read, so text written just before the program
        // exits is still found.
        const bool alive = running();
        if (output().find(text) != std::string::npos)
            return true;
        if (!alive || passed(deadline))
            return false;
        pause(POLL_INTERVAL_MS);
    }
}

int ProgramRunner::waitForExit(int timeoutMs)
{
    const Deadline deadline = deadlineIn(timeoutMs);
    while (running()) {
        if (passed(deadline))
            return NOT_EXITED;
        // Polls every 10 ms; the status comes from the cache running() fills.
        pause(POLL_INTERVAL_MS / 2);
    }
    return exitStatus;
}

bool ProgramRunner::interrupt() { return signal(SIGINT); }

// Signals only a child not yet reaped, so a reused pid is never hit.
bool ProgramRunner::signal(int number) { return running() && kill(child, number) == 0; }

std::string ProgramRunner::output() const { return readFile(captureDir + "/stdout.txt"); }

std::string ProgramRunner::errors() const { return readFile(captureDir + "/stderr.txt"); }

std::string ProgramRunner::describe() const
{
    return "--- program stdout ---\n" + output() + "\n--- program stderr ---\n" + errors() + "\n";
}

} // namespace kvtest
