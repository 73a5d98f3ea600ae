// A window system the engine knows nothing of beyond what SFML does: windows
// can always be asked for, loss is SFML's to report, and exposures cannot be
// watched, so every frame is drawn in full.

#include "Platform.h"

namespace kv {

bool windowSystemAvailable() { return true; }

const char *windowSystemName() { return "window system"; }

void onWindowSystemLost(void (*)()) {}

void onWindowLost(void (*)()) {}

void watchWindowLoss(sf::WindowHandle) {}

bool watchExposure(sf::WindowHandle) { return false; }

bool takeExposure(sf::WindowHandle) { return false; }

} // namespace kv
