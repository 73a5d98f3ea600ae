// The window system on X11: whether a display can be reached, its loss, the
// exposures SFML does not report, and whether a window kept its size.

#include "Platform.h"
#include "X11WindowSize.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace kv {

namespace {

// The connection is kept for the life of the process: an X server that
// loses its last client resets, and refuses connections while it does,
// so closing it could fail the window's own connection made next.
Display *connection = nullptr;

Window xWindow(sf::WindowHandle window) { return static_cast<Window>(window); }

/// The window whose size is watched, the size it had at the last mark, and
/// whether it kept that size since.
struct SizeWatch {
    Window window = 0;
    int width = 0;
    int height = 0;
    bool kept = false;
};
SizeWatch sizeWatch;

/// Our own connection, apart from the window's: SFML reads its events on that
/// one and drops exposures. Several clients may each ask for them.
void listenTo(Window window) { XSelectInput(connection, window, ExposureMask | StructureNotifyMask); }

/// Takes the window's changes of place, size and state heard of so far, so
/// that they do not pile up, and notes a change of the watched window's size.
void takeStructureEvents(Window window)
{
    XEvent event;
    while (XCheckWindowEvent(connection, window, StructureNotifyMask, &event)) {
        const bool resized =
            event.type == ConfigureNotify
            && (event.xconfigure.width != sizeWatch.width || event.xconfigure.height != sizeWatch.height);
        if (resized && window == sizeWatch.window)
            sizeWatch.kept = false;
    }
}

/// The window's size now. The reply comes after every event the server made
/// before it, so those are all heard of when it returns.
bool readSize(Window window, int &width, int &height)
{
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(connection, window, &root, &x, &y, &w, &h, &border, &depth))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

namespace x11 {

bool markWindowSize(Window window, int &width, int &height)
{
    if (!connection || !window)
        return false;
    if (sizeWatch.window != window)
        listenTo(window);
    sizeWatch = SizeWatch{window, 0, 0, false};
    if (!readSize(window, width, height))
        return false;
    takeStructureEvents(window);
    sizeWatch = SizeWatch{window, width, height, true};
    return true;
}

bool windowKeptSize(Window window, int width, int height)
{
    int nowWidth = 0, nowHeight = 0;
    if (!connection || window != sizeWatch.window || !readSize(window, nowWidth, nowHeight))
        return false;
    takeStructureEvents(window);
    return sizeWatch.kept && nowWidth == sizeWatch.width && nowHeight == sizeWatch.height && width == sizeWatch.width
           && height == sizeWatch.height;
}

} // namespace x11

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
    listenTo(xWindow(window));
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
    takeStructureEvents(xWindow(window));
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
void (*windowSystemFailed)(const char *) = nullptr;
Window watchedWindow = 0;
XErrorHandler otherErrors = nullptr;
XErrorHandler xlibDefault = nullptr;

/// Xlib's own handler, which prints several lines and ends the process: it is
/// what setting none gives, and what asking for it then returns.
XErrorHandler findXlibDefault()
{
    const XErrorHandler current = XSetErrorHandler(nullptr);
    return XSetErrorHandler(current);
}

/// One line saying what the server refused, and which request.
void describe(Display *display, const XErrorEvent &error, char *line, int size)
{
    char text[160] = "";
    XGetErrorText(display, error.error_code, text, sizeof text);
    std::snprintf(line, static_cast<std::size_t>(size), "%s, request %d.%d", text, error.request_code,
                  error.minor_code);
}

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
    // A handler someone set before keeps its errors; Xlib's would end the
    // process, and the game ends instead, with its log closed.
    if (otherErrors && otherErrors != xlibDefault)
        return otherErrors(display, error);
    if (windowSystemFailed) {
        char line[256];
        describe(display, *error, line, sizeof line);
        windowSystemFailed(line);
        std::_Exit(1);
    }
    return xlibDefault ? xlibDefault(display, error) : 0;
}

/// Installed once, so that the errors it does not take go on to the handler
/// that was there before, and never back to itself.
void handleProtocolErrors()
{
    static const XErrorHandler before = [] {
        xlibDefault = findXlibDefault();
        return XSetErrorHandler(handleProtocolError);
    }();
    otherErrors = before;
}

} // namespace

void onWindowLost(void (*lost)())
{
    windowLost = lost;
    handleProtocolErrors();
}

void onWindowSystemError(void (*failed)(const char *refusal))
{
    windowSystemFailed = failed;
    handleProtocolErrors();
}

void watchWindowLoss(sf::WindowHandle window) { watchedWindow = xWindow(window); }

} // namespace kv
