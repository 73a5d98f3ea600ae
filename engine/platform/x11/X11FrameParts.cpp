// Showing parts of a frame on X11 through GLX_MESA_copy_sub_buffer: it copies
// areas of the back buffer to the window without a swap, so the back buffer
// keeps the picture. GLX promises nothing of a back buffer after a swap, so
// without the extension every frame is drawn in full and swapped.

#include "Platform.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <cstring>

namespace kv {

namespace {

using CopySubBuffer = void (*)(Display *, GLXDrawable, int, int, int, int);

const char *const COPY_SUB_BUFFER_EXTENSION = "GLX_MESA_copy_sub_buffer";

CopySubBuffer copySubBuffer = nullptr;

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
    return copySubBuffer != nullptr;
}

void showWindowAreas(sf::WindowHandle window, int windowHeight, const WindowArea *areas, int count)
{
    Display *display = glXGetCurrentDisplay();
    if (!copySubBuffer || !display)
        return;
    // GLX counts rows from the bottom; the copy flushes the drawing before it.
    for (int i = 0; i < count; ++i) {
        const WindowArea &area = areas[i];
        copySubBuffer(display, static_cast<GLXDrawable>(window), area.left, windowHeight - area.top - area.height,
                      area.width, area.height);
    }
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
