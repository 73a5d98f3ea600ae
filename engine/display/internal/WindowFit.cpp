#include "WindowFit.h"

#include "Grid.h"
#include "SfmlCompat.h"

#include <algorithm>
#include <cmath>

namespace kv::fit {

namespace {

using grid::PICTURE_HEIGHT;
using grid::PICTURE_WIDTH;

// A desktop with this much room beyond the window, for a title bar, panels and
// borders, shows the window at its full size.
constexpr unsigned ROOM_FOR_TITLE_BAR_AND_PANELS = 64;
constexpr unsigned ROOM_FOR_BORDERS = 16;
// A smaller desktop gets a window scaled down to this share of it: what title
// bars and panels take varies, and a little more room costs little.
constexpr float SHARE_OF_SMALL_DESKTOP = 0.9f;

unsigned scaledLength(unsigned length, float scale)
{
    return std::max(1u, static_cast<unsigned>(std::lround(static_cast<float>(length) * scale)));
}

/// One axis of a window pixel carried into the view: the pixel's offset into
/// the area the view fills, scaled from that area's size to the view's.
float intoView(int pixel, int areaStart, int areaLength, float viewStart, float viewLength)
{
    if (areaLength <= 0)
        return static_cast<float>(pixel);
    return viewStart + static_cast<float>(pixel - areaStart) * viewLength / static_cast<float>(areaLength);
}

} // namespace

sf::Vector2u windowSizeFor(sf::Vector2u desktop)
{
    const sf::Vector2u full(PICTURE_WIDTH, PICTURE_HEIGHT);
    // A desktop SFML could not measure gives no reason to shrink.
    if (desktop.x == 0 || desktop.y == 0)
        return full;
    if (desktop.x >= PICTURE_WIDTH + ROOM_FOR_BORDERS && desktop.y >= PICTURE_HEIGHT + ROOM_FOR_TITLE_BAR_AND_PANELS)
        return full;
    const float fit =
        std::min(static_cast<float>(desktop.x) / PICTURE_WIDTH, static_cast<float>(desktop.y) / PICTURE_HEIGHT);
    const float scale = std::min(1.0f, SHARE_OF_SMALL_DESKTOP * fit);
    return sf::Vector2u(scaledLength(PICTURE_WIDTH, scale), scaledLength(PICTURE_HEIGHT, scale));
}

sf::FloatRect letterbox(sf::Vector2u windowSize)
{
    if (windowSize.x == 0 || windowSize.y == 0)
        return sfml::makeRect(0.0f, 0.0f, 1.0f, 1.0f);
    const float windowWidth = static_cast<float>(windowSize.x);
    const float windowHeight = static_cast<float>(windowSize.y);
    const float scale = std::min(windowWidth / PICTURE_WIDTH, windowHeight / PICTURE_HEIGHT);
    const float width = PICTURE_WIDTH * scale / windowWidth;
    const float height = PICTURE_HEIGHT * scale / windowHeight;
    return sfml::makeRect((1.0f - width) / 2, (1.0f - height) / 2, width, height);
}

void fitView(sf::RenderWindow &window)
{
    // Everything is drawn in the picture's own pixels; the view scales them to
    // whatever size the window really has.
    const sf::Vector2f size(static_cast<float>(PICTURE_WIDTH), static_cast<float>(PICTURE_HEIGHT));
    sf::View view(size / 2.0f, size);
    view.setViewport(letterbox(window.getSize()));
    window.setView(view);
}

Vector pictureFromWindowPixel(const sf::RenderWindow &window, int x, int y)
{
    // Worked out from the view's rectangle rather than its inverse transform,
    // whose rounding would move the pointer of a full-size window by a
    // fraction of a pixel.
    const sf::View &view = window.getView();
    const sf::IntRect area = window.getViewport(view);
    const sf::Vector2f corner = view.getCenter() - view.getSize() / 2.0f;
    return Vector(intoView(x, sfml::rectLeft(area), sfml::rectWidth(area), corner.x, view.getSize().x),
                  intoView(y, sfml::rectTop(area), sfml::rectHeight(area), corner.y, view.getSize().y));
}

} // namespace kv::fit
