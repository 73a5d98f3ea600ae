#ifndef KV_WINDOW_FIT_H
#define KV_WINDOW_FIT_H

// How the picture meets the window: the window's size on a desktop, the
// letterbox the picture is shown in, and window pixels carried into it.

#include "Vector.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

namespace sf {
class RenderWindow;
}

namespace kv::fit {

/// The window's size on a desktop of the given size: the whole picture when
/// that fits with room for a title bar and panels, else scaled down by one
/// factor so that the whole picture shows.
[[nodiscard]] sf::Vector2u windowSizeFor(sf::Vector2u desktop, sf::Vector2u picture);

/// Where the picture lies in a window of the given size, in fractions of the
/// window: as large as fits at its own aspect ratio, and centred. With whole
/// scales, a window larger than the picture shows it at the largest whole
/// number of window pixels per picture pixel that fits, so that every picture
/// pixel is a square of equal window pixels.
[[nodiscard]] sf::FloatRect letterbox(sf::Vector2u windowSize, sf::Vector2u picture, bool wholeScales = false);

/// Gives the window a view of the whole picture, letterboxed into its size.
void fitView(sf::RenderWindow &window, sf::Vector2u picture, bool wholeScales = false);

/// A window pixel carried into the picture's own pixels through the window's view.
[[nodiscard]] Vector pictureFromWindowPixel(const sf::RenderWindow &window, int x, int y);

} // namespace kv::fit

#endif
