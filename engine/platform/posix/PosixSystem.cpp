// The system on POSIX: the wall clock, sleeps, stop signals, the program's
// and the user's folders and, with glibc, the GL driver kept loaded.

#include "Platform.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#if defined(__GLIBC__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace kv {

SystemTime readSystemTime()
{
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm utc {};
    gmtime_r(&now.tv_sec, &utc);

    SystemTime time;
    time.dayOfMonth = utc.tm_mday;
    time.hour = utc.tm_hour;
    time.minute = utc.tm_min;
    time.second = utc.tm_sec;
    time.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    return time;
}

#if defined(__EMSCRIPTEN__)

void sleepMilliseconds(int milliseconds)
{
    // The page draws, hears keys and plays sound only while the program gives
    // the browser back control: every sleep, even of no time, does. A browser's
    // timer wakes a few milliseconds late; the next sleep is shorter by as
    // much, so that the game's steps keep their length on average.
    static double lateness = 0;
    const double asked = milliseconds > 0 ? milliseconds : 0;
    const double wanted = asked > lateness ? asked - lateness : 0;
    const double before = emscripten_get_now();
    emscripten_sleep(static_cast<unsigned>(wanted));
    const double late = emscripten_get_now() - before - wanted;
    lateness = late > 0 && late < asked ? late : 0;
}

#else

void sleepMilliseconds(int milliseconds)
{
    if (milliseconds <= 0) {
        struct timespec none {};
        nanosleep(&none, nullptr);
        return;
    }
    struct timespec request {};
    request.tv_sec = milliseconds / 1000;
    request.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // A signal (Ctrl+C) cuts the sleep short; the loop then sees the stop request.
    nanosleep(&request, nullptr);
}

#endif

// Sleeps are already precise to well under a millisecond here.
int beginTimerResolution(int) { return 0; }

int endTimerResolution(int) { return 0; }

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void noteStopRequest(int) { stopRequested = 1; }

const int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

void watchStopRequests()
{
    struct sigaction action {};
    action.sa_handler = noteStopRequest;
    sigemptyset(&action.sa_mask);
    sigset_t stops;
    sigemptyset(&stops);
    for (const int stop : STOP_SIGNALS) {
        sigaction(stop, &action, nullptr);
        sigaddset(&stops, stop);
    }
    // A launcher may hand the process these blocked, and a request sent
    // before now is then still pending: it arrives here and is noted.
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);

    // Output to a pipe whose reader is gone (`kavrin | head`) then fails with
    // EPIPE like any failed write, instead of ending the game mid-run.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool stopWasRequested() { return stopRequested != 0; }

std::string readProgramFolder()
{
    // Linux names the program's file here; other systems leave the folder unknown.
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    const std::string file(path, static_cast<std::size_t>(length));
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? "" : file.substr(0, slash == 0 ? 1 : slash);
}

std::string readUserStateFolder()
{
    // The XDG base directories: a relative $XDG_STATE_HOME is to be ignored.
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return state;
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/state";
    return "";
}

std::vector<std::string> readDataFolders()
{
    // The XDG base directories: unset or empty means the default, and a
    // relative entry is to be ignored.
    std::vector<std::string> folders;
    const char *home = std::getenv("HOME");
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0])
        folders.push_back(dataHome);
    else if (home && home[0] == '/')
        folders.push_back(std::string(home) + "/.local/share");
    const char *dataDirs = std::getenv("XDG_DATA_DIRS");
    const std::string list = dataDirs && dataDirs[0] ? dataDirs : "/usr/local/share:/usr/share";
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        folders.push_back(list.substr(start, colon - start));
        start = colon + 1;
    }
    folders.erase(std::remove_if(folders.begin(), folders.end(),
                                 [](const std::string &folder) { return folder.empty() || folder[0] != '/'; }),
                  folders.end());
    return folders;
}

#if defined(__GLIBC__)

namespace {

int keepIfGraphicsDriver(dl_phdr_info *info, std::size_t, void *)
{
    // Mesa's drivers are the modules named *_dri.so. Opening an already loaded
    // module with RTLD_NODELETE marks it to stay; the reference is handed back.
    if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
        if (void *module = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(module);
    }
    return 0;
}

} // namespace

void keepGraphicsDriverLoaded()
{
    // The driver keeps its state in its own globals. At exit the window's
    // display connection closes and the driver would be unloaded with that
    // state still allocated, which leak checkers then report as leaked from
    // an unknown module. The window lives until the process ends anyway.
    dl_iterate_phdr(keepIfGraphicsDriver, nullptr);
}

#else

void keepGraphicsDriverLoaded() {}

#endif

int muteStandardError()
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || nowhere < 0 || dup2(nowhere, STDERR_FILENO) < 0) {
        for (int fd : {saved, nowhere})
            if (fd >= 0)
                close(fd);
        return -1;
    }
    close(nowhere);
    return saved;
}

void restoreStandardError(int muted)
{
    if (muted < 0)
        return;
    std::fflush(stderr);
    dup2(muted, STDERR_FILENO);
    close(muted);
}

} // namespace kv
