#include "WindowFit.h"

#include "SfmlCompat.h"

#include <algorithm>
#include <cmath>

namespace kv::fit {

namespace {

// A desktop with this much room beyond the window, for a title bar, panels and
// borders, shows the window at its full size.
constexpr unsigned ROOM_FOR_TITLE_BAR_AND_PANELS = 64;
constexpr unsigned ROOM_FOR_BORDERS = 16;
// A smaller desktop gets a window scaled down to this share of it: what title
// bars and panels take varies, and a little more room costs little.
constexpr float SHARE_OF_SMALL_DESKTOP = 0.9f;

/// Whether a length and the room beside it fit into the desktop's, counted
/// wide enough that no length wraps around.
bool fitsWithRoom(unsigned desktop, unsigned length, unsigned room)
{
    return static_cast<unsigned long long>(desktop) >= static_cast<unsigned long long>(length) + room;
}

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

sf::Vector2u windowSizeFor(sf::Vector2u desktop, sf::Vector2u picture)
{
    // A desktop SFML could not measure gives no reason to shrink.
    if (desktop.x == 0 || desktop.y == 0)
        return picture;
    if (fitsWithRoom(desktop.x, picture.x, ROOM_FOR_BORDERS)
        && fitsWithRoom(desktop.y, picture.y, ROOM_FOR_TITLE_BAR_AND_PANELS))
        return picture;
    const float width = static_cast<float>(picture.x);
    const float height = static_cast<float>(picture.y);
    const float fit = std::min(static_cast<float>(desktop.x) / width, static_cast<float>(desktop.y) / height);
    const float scale = std::min(1.0f, SHARE_OF_SMALL_DESKTOP * fit);
    return sf::Vector2u(scaledLength(picture.x, scale), scaledLength(picture.y, scale));
}

sf::FloatRect letterbox(sf::Vector2u windowSize, sf::Vector2u picture, bool wholeScales)
{
    if (windowSize.x == 0 || windowSize.y == 0)
        return sfml::makeRect(0.0f, 0.0f, 1.0f, 1.0f);
    const float windowWidth = static_cast<float>(windowSize.x);
    const float windowHeight = static_cast<float>(windowSize.y);
    const float pictureWidth = static_cast<float>(picture.x);
    const float pictureHeight = static_cast<float>(picture.y);
    float scale = std::min(windowWidth / pictureWidth, windowHeight / pictureHeight);
    if (wholeScales && scale >= 1.0f)
        scale = std::floor(scale);
    const float width = pictureWidth * scale / windowWidth;
    const float height = pictureHeight * scale / windowHeight;
    return sfml::makeRect((1.0f - width) / 2, (1.0f - height) / 2, width, height);
}

void fitView(sf::RenderWindow &window, sf::Vector2u picture, bool wholeScales)
{
    // Everything is drawn in the picture's own pixels; the view scales them to
    // whatever size the window really has.
    const sf::Vector2f size(static_cast<float>(picture.x), static_cast<float>(picture.y));
    sf::View view(size / 2.0f, size);
    view.setViewport(letterbox(window.getSize(), picture, wholeScales));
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
