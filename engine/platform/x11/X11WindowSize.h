#ifndef KV_X11_WINDOW_SIZE_H
#define KV_X11_WINDOW_SIZE_H

// Between the two halves of the X11 backend: whether a window kept its size
// over a stretch of time, seen on the engine's own connection, where every
// change of size arrives as an event in the order the server made it.

#include <X11/Xlib.h>

namespace kv::x11 {

/// Starts a stretch: the window's size now, once every change of size made
/// before it was heard of. False when it cannot be read.
bool markWindowSize(Window window, int &width, int &height);

/// True when the window has had this size, and no other, from the last mark
/// until now.
bool windowKeptSize(Window window, int width, int height);

} // namespace kv::x11

#endif
