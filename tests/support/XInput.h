#ifndef KV_X_INPUT_H
#define KV_X_INPUT_H

// Real input for windows on the X display: key presses, pointer moves and
// button presses sent through XTest, as if a user made them, plus reading a
// window's pixels back from the server. The X11 headers stay out of this one:
// their macros (None, Status, KeyPress…) clash with SFML and Google Test.
// Keys are X keysyms; include <X11/keysym.h> for the XK_ names.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest {

/// A window's pixels as the X server holds them, 8-bit red, green, blue.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // row by row, 3 bytes a pixel

    bool empty() const { return rgb.empty(); }
    /// The size and every pixel folded into one number (FNV-1a): two pictures
    /// with the same fingerprint are, for a test, the same picture.
    std::uint64_t fingerprint() const;
    unsigned char red(int x, int y) const { return rgb[index(x, y)]; }
    unsigned char green(int x, int y) const { return rgb[index(x, y) + 1]; }
    unsigned char blue(int x, int y) const { return rgb[index(x, y) + 2]; }

private:
    std::size_t index(int x, int y) const { return (static_cast<std::size_t>(y) * width + x) * 3; }
};

/// Where two pictures first differ by more than `levels` in a channel, and in
/// how many pixels; empty when nowhere. Two ways of drawing the same cells may
/// round an anti-aliased glyph edge a level or two apart; a stale or missing
/// cell differs by tens of levels or more.
std::string differenceBeyond(const WindowPixels &a, const WindowPixels &b, int levels);

/// One connection to the X display ($DISPLAY) with the XTest extension.
/// Every call waits until the server has handled what it sent (XSync).
class XInput {
public:
    XInput();
    ~XInput();
    XInput(const XInput &) = delete;
    XInput &operator=(const XInput &) = delete;

    /// From now on an X error on any connection of the process ends it, as in
    /// a program that sets no handler of its own; until then, and again once
    /// another XInput is made, the errors of a test's own requests are ignored.
    static void letXErrorsEndTheProcess();

    /// False when the display or XTest cannot be had; every other call then fails.
    bool ok() const;
    /// Why ok() is false.
    const std::string &error() const;

    /// The one window on the display with this title, once it is mapped, waiting
    /// up to the timeout; 0 when there is none or more than one.
    unsigned long windowTitled(const std::string &title, int timeoutMs = 2000);
    /// Waits until the window is mapped, then gives it the keyboard focus.
    bool focus(unsigned long window, int timeoutMs = 2000);
    /// Moves the window so that the whole of it lies on the screen, where it can be read back.
    bool placeOnScreen(unsigned long window);
    /// The window's top-left corner in screen coordinates.
    bool origin(unsigned long window, int &x, int &y);
    /// The window's top-left corner on the screen and its size.
    bool place(unsigned long window, int &x, int &y, int &width, int &height);
    /// The size of the default screen in pixels.
    bool screenSize(int &width, int &height);
    /// The window's title; empty when it has none or cannot be read.
    std::string title(unsigned long window);
    /// True when the pointer, where it is now, shows a cursor with any pixel that is not transparent.
    bool cursorShows();

    /// A key goes down or up.
    bool key(unsigned long keysym, bool down);
    /// Down, then up.
    bool tap(unsigned long keysym);
    /// Moves the pointer to a pixel of the window (its drawing area's coordinates).
    bool movePointer(unsigned long window, int x, int y);
    /// A pointer button (1 left, 2 middle, 3 right) goes down or up.
    bool button(int number, bool down);

    /// Puts another window, all white, over the whole of the window and takes
    /// it away again, so that the window is uncovered (exposed) as when a user
    /// moves a window off it.
    bool coverAndUncover(unsigned long window);
    /// Takes the keyboard focus away from every window.
    bool dropFocus();
    /// Changes the window's size, as a user dragging its border does.
    bool resize(unsigned long window, int width, int height);
    /// Asks for a new size of the window and returns once the server has
    /// handled the request, without waiting for the size to show: for when
    /// other clients resize the window too.
    bool askSize(unsigned long window, int width, int height);

    /// Asks the window to close, as its title bar's close button does.
    bool requestClose(unsigned long window);

    /// Switches the server's key auto-repeat and sets its delay and interval.
    bool setAutoRepeat(bool on, int delayMs = 660, int intervalMs = 40);

    /// Reads the window's pixels from the server; empty unless all of it is on the screen.
    WindowPixels grab(unsigned long window);

    /// The keycode of a keysym on this server, 0 when it has none.
    unsigned keycode(unsigned long keysym);

private:
    void *display = nullptr; // Display *
    std::string failure;
};

} // namespace kvtest

#endif
