// The one SFML call the shared input manager makes outside the display, asking
// whether a key is held: answered from the keys the page has heard. The page's
// own controls (its touch buttons) press keys through the same door.

#include "WebScreen.h"

#include <SFML/Window/Keyboard.hpp>
#include <emscripten.h>

namespace sf {

bool Keyboard::isKeyPressed(Key key) { return kv::web::WebScreen::instance().isKeyDown(static_cast<int>(key)); }

} // namespace sf

/// Called by the page (Module._kv_web_press_key) with a GLFW key, 1 pressed or 0 let go:
/// the game hears it exactly as the same key on a keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void kv_web_press_key(int glfwKey, int down)
{
    kv::web::WebScreen::instance().hearKey(glfwKey, down != 0);
}
