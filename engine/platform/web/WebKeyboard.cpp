// The one SFML call the shared input manager makes outside the display, asking
// whether a key is held: answered from the keys the page has heard.

#include "WebScreen.h"

#include <SFML/Window/Keyboard.hpp>

namespace sf {

bool Keyboard::isKeyPressed(Key key) { return kv::web::WebScreen::instance().isKeyDown(static_cast<int>(key)); }

} // namespace sf
