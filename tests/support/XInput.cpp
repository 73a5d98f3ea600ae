/*
 * Drives the X display for tests over one Xlib connection checked for XTest. It sends fake keys,
 * pointer moves and buttons, and it finds, focuses, moves, resizes, covers and closes windows. It
 * also reads a window's pixels back and turns them into 8-bit RGB through the image's colour
 * masks. Most calls end with XSync so the server has handled the request before they return, and
 * the calls that wait for a visible effect poll a fixed number of times. A process-wide error
 * handler, installed once the connection is ready, keeps failing requests from ending the process.
 */
#include "XInput.h"
#include "XWindows.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace kvtest {

std::uint64_t WindowPixels::fingerprint() const
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto fold = [&hash](std::uint64_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
    // Width and height are folded in first, so a 2x3 and a 3x2 picture with the same bytes give
    // different results.
    fold(static_cast<std::uint64_t>(width));
    fold(static_cast<std::uint64_t>(height));
    for (unsigned char byte : rgb)
        fold(byte);
    return hash;
}

std::string differenceBeyond(const WindowPixels &a, const WindowPixels &b, int levels)
{
    if (a.width != b.width || a.height != b.height)
        return "sizes differ";
    // With levels 2, values 100 and 103 are apart (3 > 2) while 100 and 102 are not.
    const auto apart = [levels](unsigned char p, unsigned char q) { return std::abs(int(p) - int(q)) > levels; };
    int count = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (apart(a.red(x, y), b.red(x, y)) || apart(a.green(x, y), b.green(x, y))
                || apart(a.blue(x, y), b.blue(x, y))) {
                // Only the first differing pixel, in row order, is remembered; every later one
                // only adds to the count.
                if (count++ == 0)
                    firstX = x, firstY = y;
            }
    if (count == 0)
        return "";
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(firstX) + ","
           + std::to_string(firstY) + ")";
}

namespace {

Display *asDisplay(void *display) { return static_cast<Display *>(display); }

// A request about a window that has gone away must not end the test process,
// which is what Xlib's default handler does.
int ignoreXError(Display *, XErrorEvent *) { return 0; }

/// The number of bits a mask must be shifted right to bring its lowest set bit to bit 0.
int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

/// Asks until the server shows what was requested, for up to a second.
bool waitUntil(const std::function<bool()> &done)
{
    // 200 tries 5 ms apart, about one second plus the time done() takes.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

unsigned char channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask would make the division below divide by zero.
    if (!mask)
        return 0;
    const unsigned long value = (pixel & mask) >> shiftOf(mask);
    const unsigned long maximum = mask >> shiftOf(mask);
    // Scales the channel to 0..255 whatever its width: a 5-bit mask 0xF800 shifts by 11, has
    // maximum 31, and maps 31 to 255 and 16 to 131.
    return static_cast<unsigned char>(value * 255 / maximum);
}

} // namespace

XInput::XInput()
{
    Display *opened = XOpenDisplay(nullptr);
    if (!opened) {
        failure = "cannot open the X display";
        return;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(opened, &eventBase, &errorBase, &major, &minor)) {
        failure = "the X display has no XTest extension";
        XCloseDisplay(opened);
        return;
    }
    // The handler is set only once the connection is usable, and it covers every connection of the
    // process.
    XSetErrorHandler(ignoreXError);
    display = opened;
}

// A null handler brings back Xlib's default, which ends the process on an error.
void XInput::letXErrorsEndTheProcess() { XSetErrorHandler(nullptr); }

XInput::~XInput()
{
    if (display)
        XCloseDisplay(asDisplay(display));
}

bool XInput::ok() const { return display != nullptr; }

const std::string &XInput::error() const { return failure; }

unsigned long XInput::windowTitled(const std::string &title, int timeoutMs)
{
    if (!display)
        return 0;
    Display *d = asDisplay(display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<Window> found = windowsTitled(d, title);
        // Windows that are not viewable are dropped, so a mapped window is not confused with
        // unmapped ones of the same title.
        found.erase(std::remove_if(found.begin(), found.end(), [d](Window w) { return !isViewable(d, w); }),
                    found.end());
        if (found.size() == 1)
            return found.front();
        // More than one match fails at once, without waiting; no match keeps polling every 10 ms
        // until the deadline.
        if (found.size() > 1 || std::chrono::steady_clock::now() > deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool XInput::focus(unsigned long window, int timeoutMs)
{
    if (!display)
        return false;
    Display *d = asDisplay(display);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!isViewable(d, window)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XRaiseWindow(d, window);
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XSync(d, False);
    Window focused = 0;
    int revert = 0;
    // Reading the focus back reports whether the server actually gave it to the window.
    XGetInputFocus(d, &focused, &revert);
    return focused == window;
}

bool XInput::placeOnScreen(unsigned long window)
{
    if (!display)
        return false;
    Display *d = asDisplay(display);
    int x = 0, y = 0, width = 0, height = 0;
    if (!place(window, x, y, width, height))
        return false;
    const int screenWidth = DisplayWidth(d, DefaultScreen(d));
    const int screenHeight = DisplayHeight(d, DefaultScreen(d));
    // A window larger than the screen has no position where all of it shows.
    if (width > screenWidth || height > screenHeight)
        return false;
    // Clamps the corner into the screen: with a 1920-wide screen and an 800-wide window, x 1500
    // becomes 1120 and x -50 becomes 0.
    const int left = std::max(0, std::min(x, screenWidth - width));
    const int top = std::max(0, std::min(y, screenHeight - height));
    if (left != x || top != y) {
        XMoveWindow(d, window, left, top);
        XSync(d, False);
    }
    // The move takes effect when the server has handled it; wait until it has.
    return waitUntil([&] { return origin(window, x, y) && x == left && y == top; });
}

bool XInput::place(unsigned long window, int &x, int &y, int &width, int &height)
{
    XWindowAttributes attributes;
    // origin() gives screen coordinates, while the attributes' x and y are relative to the parent
    // window.
    if (!display || !XGetWindowAttributes(asDisplay(display), window, &attributes) || !origin(window, x, y))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::string XInput::title(unsigned long window) { return display ? titleOf(asDisplay(display), window) : ""; }

bool XInput::cursorShows()
{
    if (!display)
        return false;
    XFixesCursorImage *image = XFixesGetCursorImage(asDisplay(display));
    if (!image)
        return false;
    bool shows = false;
    const int pixels = image->width * image->height;
    // The loop stops at the first pixel with non-zero alpha.
    for (int i = 0; i < pixels && !shows; ++i)
        shows = (image->pixels[i] >> 24) != 0; // alpha of an ARGB pixel
    // The cursor image comes from the server and is released with XFree.
    XFree(image);
    return shows;
}

bool XInput::origin(unsigned long window, int &x, int &y)
{
    if (!display)
        return false;
    Display *d = asDisplay(display);
    Window child = 0;
    // The window's point (0,0) is mapped into root coordinates; the child result is not used.
    return XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
}

bool XInput::screenSize(int &width, int &height)
{
    if (!display)
        return false;
    Display *d = asDisplay(display);
    width = DisplayWidth(d, DefaultScreen(d));
    height = DisplayHeight(d, DefaultScreen(d));
    return true;
}

unsigned XInput::keycode(unsigned long keysym) { return display ? XKeysymToKeycode(asDisplay(display), keysym) : 0; }

bool XInput::key(unsigned long keysym, bool down)
{
    // A keycode of 0 covers both a keysym with no key and a missing connection, so the display is
    // not checked again.
    const unsigned code = keycode(keysym);
    if (!code)
        return false;
    Display *d = asDisplay(display);
    XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
    XSync(d, False);
    return true;
}

// If the press fails, no release is sent.
bool XInput::tap(unsigned long keysym) { return key(keysym, true) && key(keysym, false); }

bool XInput::movePointer(unsigned long window, int x, int y)
{
    int left = 0, top = 0;
    // origin() fails when there is no display, which guards the use of the connection below.
    if (!origin(window, left, top))
        return false;
    Display *d = asDisplay(display);
    // Window-relative coordinates become screen coordinates by adding the window's origin.
    XTestFakeMotionEvent(d, DefaultScreen(d), left + x, top + y, CurrentTime);
    XSync(d, False);
    return true;
}

bool XInput::button(int number, bool down)
{
    if (!display)
        return false;
    Display *d = asDisplay(display);
    XTestFakeButtonEvent(d, static_cast<unsigned>(number), down ? True : False, CurrentTime);
    XSync(d, False);
    return true;
}

bool XInput::coverAndUncover(unsigned long window)
{
    if (!display)
        return false;
    Display *d = asDisplay(display);
    int x = 0, y = 0, width = 0, height = 0;
    if (!place(window, x, y, width, height))
        return false;
    XSetWindowAttributes settings;
    // Override-redirect keeps a window manager from framing or moving the cover, so it lies
    // exactly over the window; the white background fills it.
    settings.override_redirect = True;
    settings.background_pixel = WhitePixel(d, DefaultScreen(d));
    const Window cover =
        XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &settings);
    XMapRaised(d, cover);
    XSync(d, False);
    const bool shown = waitUntil([&] { return isViewable(d, cover); });
    // The cover is destroyed whether or not it became viewable; the result only tells whether it
    // did.
    XDestroyWindow(d, cover);
    XSync(d, False);
    return shown;
}

bool XInput::dropFocus()
{
    if (!display)
        return false;
    Display *d = asDisplay(display);
    // Focus None with RevertToNone leaves no window holding the keyboard.
    XSetInputFocus(d, None, RevertToNone, CurrentTime);
    XSync(d, False);
    return true;
}

bool XInput::resize(unsigned long window, int width, int height)
{
    if (!askSize(window, width, height))
        return false;
    Display *d = asDisplay(display);
    // The request can be refused or changed by another client, so this waits until the exact size
    // shows, for up to a second.
    return waitUntil([&] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(d, window, &attributes) && attributes.width == width && attributes.height == height;
    });
}

bool XInput::askSize(unsigned long window, int width, int height)
{
    if (!display)
        return false;
    Display *d = asDisplay(display);
    XResizeWindow(d, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(d, False);
    return true;
}

bool XInput::requestClose(unsigned long window)
{
    if (!display)
        return false;
    Display *d = asDisplay(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // A ClientMessage of type WM_PROTOCOLS carrying WM_DELETE_WINDOW is the message a window's
    // close button produces.
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // XSendEvent reports only whether the event was sent, not whether the window closed.
    const bool sent = XSendEvent(d, window, False, NoEventMask, &event);
    XSync(d, False);
    return sent;
}

bool XInput::setAutoRepeat(bool on, int delayMs, int intervalMs)
{
    if (!display)
        return false;
    Display *d = asDisplay(display);
    XKeyboardControl control;
    control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
    // These settings belong to the server, so they affect every client until changed again.
    XChangeKeyboardControl(d, KBAutoRepeatMode, &control);
    const bool rateSet =
        XkbSetAutoRepeatRate(d, XkbUseCoreKbd, static_cast<unsigned>(delayMs), static_cast<unsigned>(intervalMs));
    XSync(d, False);
    // The result is what XkbSetAutoRepeatRate reported; the mode change gives none.
    return rateSet;
}

WindowPixels XInput::grab(unsigned long window)
{
    WindowPixels pixels;
    if (!display)
        return pixels;
    Display *d = asDisplay(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, window, &attributes))
        return pixels;
    // XGetImage fails when part of the window is off the screen or unmapped; the error handler set
    // in the constructor keeps that from ending the process, and an empty result comes back.
    XImage *image = XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.width = attributes.width;
    pixels.height = attributes.height;
    // Three bytes per pixel, row after row.
    pixels.rgb.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 3);
    std::size_t i = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            // XGetPixel with the image's masks works for any TrueColor depth and byte order.
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.rgb[i++] = channel(pixel, image->red_mask);
            pixels.rgb[i++] = channel(pixel, image->green_mask);
            pixels.rgb[i++] = channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace kvtest
