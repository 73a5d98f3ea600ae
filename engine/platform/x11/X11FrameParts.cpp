// Showing parts of a frame on X11 through GLX_MESA_copy_sub_buffer: it copies
// areas of the back buffer to the window without a swap, so the back buffer
// keeps the picture. GLX promises nothing of a back buffer after a swap, so
// without the extension every frame is drawn in full and swapped.
//
// The copy measures areas in the back buffer, whose size is not the window's
// while a resize is in flight: Mesa's software driver gives the back buffer
// the window's size at the first drawing after a swap and keeps it until the
// next, and an area beyond it is refused (BadValue) or read past its end. So
// areas are copied only from a back buffer known to be of the size the frame
// was drawn for: the window kept one size from the swap until after the
// drawing that followed it.

#include "Platform.h"
#include "X11WindowSize.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstring>

namespace kv {

namespace {

using CopySubBuffer = void (*)(Display *, GLXDrawable, int, int, int, int);

const char *const COPY_SUB_BUFFER_EXTENSION = "GLX_MESA_copy_sub_buffer";

CopySubBuffer copySubBuffer = nullptr;

/// What is known of the size of a window's back buffer.
struct BackBuffer {
    enum class State {
        Unknown, ///< until the next swap
        Swapped, ///< the window's size at the swap, if it keeps it over the next drawing
        Known,   ///< until the next swap
    };
    GLXDrawable drawable = 0;
    State state = State::Unknown;
    int width = 0;
    int height = 0;
};
BackBuffer backBuffer;

/// Settles the size of a back buffer swapped before the frame now drawn.
void settleBackBuffer(GLXDrawable drawable)
{
    if (backBuffer.drawable != drawable || backBuffer.state != BackBuffer::State::Swapped)
        return;
    const bool kept = x11::windowKeptSize(static_cast<Window>(drawable), backBuffer.width, backBuffer.height);
    backBuffer.state = kept ? BackBuffer::State::Known : BackBuffer::State::Unknown;
}

// Errors of the copies, caught where they are made: the display, the first
// request of the copies, whether one was refused, and the handler to give
// every other error to.
Display *trappedDisplay = nullptr;
unsigned long firstTrapped = 0;
bool copyRefused = false;
XErrorHandler untrapped = nullptr;

int noteRefusal(Display *display, XErrorEvent *error)
{
    if (display == trappedDisplay && error->serial >= firstTrapped) {
        copyRefused = true;
        return 0;
    }
    return untrapped ? untrapped(display, error) : 0;
}

/// Copies the areas, each clipped to the back buffer; false when the server
/// refused any. Every reply is waited for, so that no error of theirs comes
/// after the trap is gone.
bool copyAreas(Display *display, GLXDrawable drawable, const WindowArea *areas, int count)
{
    trappedDisplay = display;
    firstTrapped = NextRequest(display);
    copyRefused = false;
    untrapped = XSetErrorHandler(noteRefusal);
    // GLX counts rows from the bottom; the copy flushes the drawing before it.
    for (int i = 0; i < count; ++i) {
        const int left = std::clamp(areas[i].left, 0, backBuffer.width);
        const int top = std::clamp(areas[i].top, 0, backBuffer.height);
        const int right = std::clamp(areas[i].left + areas[i].width, left, backBuffer.width);
        const int bottom = std::clamp(areas[i].top + areas[i].height, top, backBuffer.height);
        if (right > left && bottom > top)
            copySubBuffer(display, drawable, left, backBuffer.height - bottom, right - left, bottom - top);
    }
    XSync(display, False);
    XSetErrorHandler(untrapped);
    trappedDisplay = nullptr;
    return !copyRefused;
}

/// True when a space-separated list of extension names holds the name itself,
/// not only a longer name that begins with it.
bool listsExtension(const char *list, const char *name)
{
    const std::size_t length = std::strlen(name);
    for (const char *at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

/// The screen the window lies on, for asking what GLX offers there.
int screenOf(Display *display, GLXDrawable window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || !attributes.screen)
        return DefaultScreen(display);
    return XScreenNumberOfScreen(attributes.screen);
}

} // namespace

bool canShowWindowAreas(sf::WindowHandle window)
{
    // The window's own connection and drawable, as SFML made its context current.
    Display *display = glXGetCurrentDisplay();
    const GLXDrawable drawable = static_cast<GLXDrawable>(window);
    if (!display || !window || glXGetCurrentDrawable() != drawable)
        return false;
    const char *extensions = glXQueryExtensionsString(display, screenOf(display, drawable));
    if (!extensions || !listsExtension(extensions, COPY_SUB_BUFFER_EXTENSION))
        return false;
    copySubBuffer =
        reinterpret_cast<CopySubBuffer>(glXGetProcAddress(reinterpret_cast<const GLubyte *>("glXCopySubBufferMESA")));
    // Drawn in before now, at a size nobody can tell.
    backBuffer = BackBuffer{drawable, BackBuffer::State::Unknown, 0, 0};
    return copySubBuffer != nullptr;
}

void noteBackBufferSwapped(sf::WindowHandle window)
{
    const GLXDrawable drawable = static_cast<GLXDrawable>(window);
    backBuffer = BackBuffer{drawable, BackBuffer::State::Swapped, 0, 0};
    if (!x11::markWindowSize(static_cast<Window>(drawable), backBuffer.width, backBuffer.height))
        backBuffer.state = BackBuffer::State::Unknown;
}

bool backBufferKnownAs(sf::WindowHandle window, int width, int height)
{
    return backBuffer.drawable == static_cast<GLXDrawable>(window) && backBuffer.state == BackBuffer::State::Known
           && backBuffer.width == width && backBuffer.height == height;
}

bool showWindowAreas(sf::WindowHandle window, int width, int height, const WindowArea *areas, int count)
{
    Display *display = glXGetCurrentDisplay();
    const GLXDrawable drawable = static_cast<GLXDrawable>(window);
    if (!copySubBuffer || !display)
        return false;
    settleBackBuffer(drawable);
    return backBufferKnownAs(window, width, height) && copyAreas(display, drawable, areas, count);
}

void limitGlDrawing(const WindowArea *area, int windowHeight)
{
    if (!area) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glScissor(area->left, windowHeight - area->top - area->height, area->width, area->height);
    glEnable(GL_SCISSOR_TEST);
}

} // namespace kv
