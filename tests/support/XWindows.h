#ifndef KV_X_WINDOWS_H
#define KV_X_WINDOWS_H

// Finding windows on the X display, for the support code that already speaks
// Xlib (XInput, ProgramRunner). It includes Xlib, whose macros clash with SFML
// and Google Test, so tests themselves do not include it.

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace kvtest {

/// Every window below the root with the title, mapped or not, depth first.
std::vector<Window> windowsTitled(Display *display, const std::string &title);

/// The window's title; empty when it has none.
std::string titleOf(Display *display, Window window);

/// True when the window and all its ancestors are mapped.
bool isViewable(Display *display, Window window);

} // namespace kvtest

#endif
