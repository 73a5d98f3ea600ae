#ifndef KV_PLATFORM_H
#define KV_PLATFORM_H

namespace kv {

/// The UTC wall-clock fields the game clock is built from.
struct SystemTime {
    int dayOfMonth = 1;  ///< 1 to 31
    int hour = 0;        ///< 0 to 23
    int minute = 0;      ///< 0 to 59
    int second = 0;      ///< 0 to 59
    int millisecond = 0; ///< 0 to 999
};

/// Reads the current UTC date and time, to the millisecond.
SystemTime readSystemTime();

/// Suspends the calling thread for a whole number of milliseconds; 0 yields.
void sleepMilliseconds(int milliseconds);

/// Asks for a scheduler timer resolution in milliseconds: 0 when granted.
/// Sleeps are already precise to well under a millisecond here, so it always is.
[[nodiscard]] int beginTimerResolution(int milliseconds);

/// Releases a resolution asked for with beginTimerResolution: 0 on success.
int endTimerResolution(int milliseconds);

/// True when a window system can be reached (on X11: the display opens).
[[nodiscard]] bool windowSystemAvailable();

/// Calls lost when the connection to the window system breaks (the X server
/// went away). lost must end the process: the connection cannot be used again.
void onWindowSystemLost(void (*lost)());

/// Asks to hear when parts of a window are uncovered and need their pixels
/// drawn again: false when that cannot be watched.
bool watchExposure(unsigned long window);

/// True when parts of a watched window were uncovered since the last call.
bool takeExposure(unsigned long window);

/// Keeps the loaded GL driver in memory until the process ends, also after
/// the last window's display connection closes.
void keepGraphicsDriverLoaded();

} // namespace kv

#endif
