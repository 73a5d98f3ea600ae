#ifndef KV_PLATFORM_H
#define KV_PLATFORM_H

// The one door between the engine and the operating and window systems. Each
// function is implemented by exactly one backend, chosen when the engine is
// built: the system (time, sleep, stop requests, driver settings) and the
// window system (reachability, loss, exposure, showing parts of a frame)
// independently.

#include "SystemTime.h"

#include <SFML/Window/WindowHandle.hpp>

#include <string>
#include <vector>

namespace kv {

// ---- The system -----------------------------------------------------------

/// Reads the current UTC date and time, to the millisecond.
SystemTime readSystemTime();

/// Suspends the calling thread for a whole number of milliseconds; 0 yields.
void sleepMilliseconds(int milliseconds);

/// Asks for a scheduler timer resolution in milliseconds: 0 when granted.
[[nodiscard]] int beginTimerResolution(int milliseconds);

/// Releases a resolution asked for with beginTimerResolution: 0 on success.
int endTimerResolution(int milliseconds);

/// From now on, the requests to stop that a user sends from outside the window
/// (Ctrl+C, a terminal hanging up, a polite kill) are noted instead of ending
/// the process, also one sent earlier and held back until now; and a write to
/// a pipe nobody reads any more fails instead of ending it.
void watchStopRequests();

/// True once a stop request was noted.
[[nodiscard]] bool stopWasRequested();

/// Keeps the loaded GL driver in memory until the process ends, also after
/// the last window's display connection closes.
void keepGraphicsDriverLoaded();

/// The absolute path of the folder that holds the running program's file;
/// empty when the system cannot tell.
[[nodiscard]] std::string readProgramFolder();

/// The folder the system sets aside for what a user's programs keep between
/// runs, such as logs; empty when the user has none.
[[nodiscard]] std::string readUserStateFolder();

/// The folders the system names for data that programs find by name, the
/// user's first: on Linux $XDG_DATA_HOME (~/.local/share when unset), then
/// each of $XDG_DATA_DIRS (/usr/local/share:/usr/share when unset); on
/// Windows %LOCALAPPDATA%, then %PROGRAMDATA%. Relative ones are left out.
[[nodiscard]] std::vector<std::string> readDataFolders();

/// Sends whatever is written to the standard error stream, by the engine or
/// by the libraries below it, nowhere until restoreStandardError; what that
/// call needs, or -1 when the stream stays as it was.
[[nodiscard]] int muteStandardError();

/// Gives the standard error stream back after muteStandardError.
void restoreStandardError(int muted);

// ---- The window system ----------------------------------------------------

/// True when a window system can be reached (on X11: the display opens).
[[nodiscard]] bool windowSystemAvailable();

/// The window system's name as a player knows it, for messages ("X display").
[[nodiscard]] const char *windowSystemName();

/// Calls lost when the connection to the window system breaks (the X server
/// went away). lost must end the process: the connection cannot be used again.
void onWindowSystemLost(void (*lost)());

/// Calls lost when the window watched with watchWindowLoss is destroyed by
/// another program (a window manager's kill) and the window system reports
/// it gone. lost must end the process.
void onWindowLost(void (*lost)());

/// Calls failed, with a line that says what was refused, when the window
/// system refuses a request that no one else handles, the engine's, SFML's or
/// the GL driver's, where it would otherwise end the process without a word
/// to the game. failed must end the process.
void onWindowSystemError(void (*failed)(const char *refusal));

/// Watches this window, and no other, for its destruction from outside; a
/// null handle watches none, as for a window the engine closes itself.
void watchWindowLoss(sf::WindowHandle window);

/// Asks to hear when parts of a window are uncovered and need their pixels
/// drawn again: false when that cannot be watched.
bool watchExposure(sf::WindowHandle window);

/// True when parts of a watched window were uncovered since the last call.
bool takeExposure(sf::WindowHandle window);

// ---- Showing parts of a frame ---------------------------------------------
// Where the window system can copy chosen areas of a window's back buffer to
// the screen without a swap, the back buffer keeps the picture between frames
// and a frame that changes little redraws and shows only what changed.

/// A rectangle of a window's pixels, measured from its top-left corner.
struct WindowArea {
    int left;
    int top;
    int width;
    int height;
};

/// True when areas of the window's back buffer can be shown while the back
/// buffer keeps what it holds. Asked with the window's GL context current.
[[nodiscard]] bool canShowWindowAreas(sf::WindowHandle window);

/// Tells that the window's back buffer was just swapped to the screen: the
/// back buffer may take the window's size of the moment it is next drawn in,
/// whatever size the window had when the frame was made.
void noteBackBufferSwapped(sf::WindowHandle window);

/// True when the window's back buffer is known to be of this size, which it
/// keeps until the next swap; false before the first swap.
[[nodiscard]] bool backBufferKnownAs(sf::WindowHandle window, int width, int height);

/// Shows areas of the back buffer of a frame drawn for a window of the given
/// size, its GL context current, once the frame is drawn; only where
/// canShowWindowAreas said yes. False when not all were shown: the window was
/// resized since the back buffer was swapped, so its size cannot be told, or
/// is another; or the window system refused. The caller then swaps instead.
[[nodiscard]] bool showWindowAreas(sf::WindowHandle window, int width, int height, const WindowArea *areas, int count);

/// Limits the current GL context's drawing and clearing to an area of a window
/// of the given height; null lifts the limit. Only where canShowWindowAreas
/// said yes.
void limitGlDrawing(const WindowArea *area, int windowHeight);

} // namespace kv

#endif
