#include "Platform.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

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

int beginTimerResolution(int) { return 0; }

int endTimerResolution(int) { return 0; }

namespace {

// The connection is kept for the life of the process: an X server that
// loses its last client resets, and refuses connections while it does,
// so closing it could fail the window's own connection made next.
Display *connection = nullptr;

} // namespace

bool windowSystemAvailable()
{
    if (connection)
        return true;
    const char *name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    // A server that another program just left may be resetting for a moment.
    constexpr int ATTEMPTS = 20;
    for (int attempt = 0; attempt < ATTEMPTS && !connection; ++attempt) {
        if (attempt > 0)
            sleepMilliseconds(25);
        connection = XOpenDisplay(nullptr);
    }
    return connection != nullptr;
}

bool watchExposure(unsigned long window)
{
    if (!connection || window == 0)
        return false;
    // Our own connection, apart from the window's: SFML reads its events on
    // that one and drops exposures. Several clients may each ask for them.
    XSelectInput(connection, static_cast<Window>(window), ExposureMask);
    XSync(connection, False);
    return true;
}

bool takeExposure(unsigned long window)
{
    if (!connection)
        return false;
    XEvent event;
    bool exposed = false;
    while (XCheckTypedWindowEvent(connection, static_cast<Window>(window), Expose, &event))
        exposed = true;
    return exposed;
}

namespace {

void (*windowSystemLost)() = nullptr;

int handleLostConnection(Display *)
{
    // Xlib ends the process if this returns, so it never does.
    if (windowSystemLost)
        windowSystemLost();
    std::_Exit(1);
}

} // namespace

void onWindowSystemLost(void (*lost)())
{
    windowSystemLost = lost;
    XSetIOErrorHandler(handleLostConnection);
}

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

} // namespace kv
