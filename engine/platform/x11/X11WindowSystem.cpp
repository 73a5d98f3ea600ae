// The window system on X11: whether a display can be reached, its loss, and
// the exposures SFML does not report.

#include "Platform.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace kv {

namespace {

// The connection is kept for the life of the process: an X server that
// loses its last client resets, and refuses connections while it does,
// so closing it could fail the window's own connection made next.
Display *connection = nullptr;

Window xWindow(sf::WindowHandle window) { return static_cast<Window>(window); }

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

const char *windowSystemName() { return "X display"; }

bool watchExposure(sf::WindowHandle window)
{
    if (!connection || !window)
        return false;
    // Our own connection, apart from the window's: SFML reads its events on
    // that one and drops exposures. Several clients may each ask for them.
    XSelectInput(connection, xWindow(window), ExposureMask);
    XSync(connection, False);
    return true;
}

bool takeExposure(sf::WindowHandle window)
{
    if (!connection)
        return false;
    XEvent event;
    bool exposed = false;
    while (XCheckTypedWindowEvent(connection, xWindow(window), Expose, &event))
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

void (*windowLost)() = nullptr;
Window watchedWindow = 0;
XErrorHandler otherErrors = nullptr;

bool isAboutWatchedWindowGone(const XErrorEvent &error)
{
    const bool gone = error.error_code == BadWindow || error.error_code == BadDrawable;
    return gone && watchedWindow != 0 && error.resourceid == watchedWindow;
}

int handleProtocolError(Display *display, XErrorEvent *error)
{
    // One handler for every connection of the process, SFML's included: its
    // next request on a window destroyed from outside fails here.
    if (windowLost && isAboutWatchedWindowGone(*error)) {
        windowLost();
        std::_Exit(1);
    }
    return otherErrors ? otherErrors(display, error) : 0;
}

} // namespace

void onWindowLost(void (*lost)())
{
    windowLost = lost;
    // Installed once, so that the errors it does not take go on to the
    // handler that was there before, and never back to itself.
    static const XErrorHandler before = XSetErrorHandler(handleProtocolError);
    otherErrors = before;
}

void watchWindowLoss(sf::WindowHandle window) { watchedWindow = xWindow(window); }

} // namespace kv
