// kv-screenshot: saves the picture of a window, found by its title on the X
// display, as a PNG file. Used to take the README's screenshots of the game.
//
//   kv-screenshot OUTPUT.png [TITLE]
//
// It waits (up to 20 s) for the window to be mapped and to show anything but
// black, so it can be run right after the program is started.

#include "SfmlTestCompat.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const char *const DEFAULT_TITLE = "SFML - Hello, World!";
constexpr int TIMEOUT_MS = 20000;
constexpr int POLL_MS = 50;
// Time for the program to draw again after its window was moved.
constexpr int REDRAW_MS = 200;

int ignoreXError(Display *, XErrorEvent *) { return 0; }

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

Window findWindow(Display *display, Window parent, const char *title)
{
    Window root = 0, parentOut = 0;
    Window *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char *name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strcmp(name, title) == 0 && XGetWindowAttributes(display, children[i], &attributes)
                && attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
        if (!found)
            found = findWindow(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

/// Pixels off the screen cannot be read back, so a window hanging over an
/// edge is moved to the top-left corner first.
void bringOnScreen(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const Screen *screen = attributes.screen;
    if (x >= 0 && y >= 0 && x + attributes.width <= WidthOfScreen(screen)
        && y + attributes.height <= HeightOfScreen(screen))
        return;
    XMoveWindow(display, window, 0, 0);
    XSync(display, False);
    pause(REDRAW_MS);
}

/// Reads one colour channel of a pixel value through its mask, as 0 to 255.
std::uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1UL))
        ++shift;
    return static_cast<std::uint8_t>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

/// The window's pixels as RGBA rows; empty when they cannot be read.
std::vector<std::uint8_t> capture(Display *display, Window window, unsigned &width, unsigned &height)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    width = static_cast<unsigned>(attributes.width);
    height = static_cast<unsigned>(attributes.height);
    XImage *image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, static_cast<int>(x), static_cast<int>(y));
            rgba.push_back(channel(p, image->red_mask));
            rgba.push_back(channel(p, image->green_mask));
            rgba.push_back(channel(p, image->blue_mask));
            rgba.push_back(255);
        }
    XDestroyImage(image);
    return rgba;
}

bool showsAnything(const std::vector<std::uint8_t> &rgba)
{
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] || rgba[i + 1] || rgba[i + 2])
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [TITLE]\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    const char *title = argc == 3 ? argv[2] : DEFAULT_TITLE;

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "kv-screenshot: no X display\n");
        return 1;
    }
    // The window may go away while it is being read; that is reported below, not fatal.
    XSetErrorHandler(ignoreXError);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TIMEOUT_MS);
    std::vector<std::uint8_t> rgba;
    unsigned width = 0, height = 0;
    bool moved = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const Window window = findWindow(display, DefaultRootWindow(display), title)) {
            if (!moved) {
                bringOnScreen(display, window);
                moved = true;
            }
            rgba = capture(display, window, width, height);
            if (showsAnything(rgba))
                break;
        }
        pause(POLL_MS);
    }
    XCloseDisplay(display);

    if (!showsAnything(rgba)) {
        std::fprintf(stderr, "kv-screenshot: no window \"%s\" with a picture\n", title);
        return 1;
    }
    if (!kvtest::sfml::imageFromPixels(width, height, rgba.data()).saveToFile(output)) {
        std::fprintf(stderr, "kv-screenshot: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
