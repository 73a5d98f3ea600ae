#include "Platform.h"

#include <X11/Xlib.h>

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

bool windowSystemAvailable()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

} // namespace kv
