// A window system the engine knows nothing of beyond what SFML does: windows
// can always be asked for, loss is SFML's to report, exposures cannot be
// watched and parts of a frame cannot be shown, so every frame is drawn in
// full and swapped.

#include "Platform.h"

namespace kv {

bool windowSystemAvailable() { return true; }

const char *windowSystemName() { return "window system"; }

void onWindowSystemLost(void (*)()) {}

void onWindowLost(void (*)()) {}

void onWindowSystemError(void (*)(const char *)) {}

void watchWindowLoss(sf::WindowHandle) {}

bool watchExposure(sf::WindowHandle) { return false; }

bool takeExposure(sf::WindowHandle) { return false; }

bool canShowWindowAreas(sf::WindowHandle) { return false; }

// Never reached: nothing asks for parts of a frame where they cannot be shown.
void noteBackBufferSwapped(sf::WindowHandle) {}

bool backBufferKnownAs(sf::WindowHandle, int, int) { return false; }

bool showWindowAreas(sf::WindowHandle, int, int, const WindowArea *, int) { return false; }

void limitGlDrawing(const WindowArea *, int) {}

} // namespace kv
