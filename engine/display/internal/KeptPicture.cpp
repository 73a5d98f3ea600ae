#include "KeptPicture.h"

#include "CellBatch.h"
#include "SfmlCompat.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Smoothed edges and rounding between a quad's corners and the pixels it
// lights stay within this many pixels around them.
constexpr int EDGE_PIXELS = 1;
// Each area costs a clear, a few draw calls and a copy: two areas closer than
// about this many pixels of extra drawing cost more apart than as one.
constexpr long MERGE_SLACK = 4096;
constexpr std::size_t MOST_AREAS = 16;
// Beyond these, drawing the whole frame costs no more than finding and
// drawing its parts.
constexpr std::size_t FEWEST_CELLS_COMPARED = 64;
constexpr std::size_t SHARE_OF_CELLS_CHANGED = 4;
constexpr long SHARE_OF_WINDOW = 2;

long areaOf(const WindowArea &a) { return static_cast<long>(a.width) * a.height; }

WindowArea unionOf(const WindowArea &a, const WindowArea &b)
{
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return WindowArea{left, top, right - left, bottom - top};
}

/// The window pixels a rectangle of the window's view may light, with a pixel
/// to spare around it; empty when none lies in the window.
WindowArea windowAreaOf(const sf::RenderWindow &window, const PixelRect &rect)
{
    const sf::View &view = window.getView();
    const sf::IntRect viewport = window.getViewport(view);
    const sf::Transform &toClip = view.getTransform();
    const sf::Vector2f corners[] = {
        toClip.transformPoint(sf::Vector2f(rect.left, rect.top)),
        toClip.transformPoint(sf::Vector2f(rect.right, rect.top)),
        toClip.transformPoint(sf::Vector2f(rect.left, rect.bottom)),
        toClip.transformPoint(sf::Vector2f(rect.right, rect.bottom)),
    };
    const PixelRect clip = boundsOf(corners);
    // From clip space (y up, -1 … 1) to window pixels (y down), as GL places them:
    // the bounds' largest y, their "bottom", is the top row in the window.
    const auto toPixelX = [&](float x) {
        return static_cast<float>(sfml::rectLeft(viewport)) + (x + 1.0f) / 2.0f * sfml::rectWidth(viewport);
    };
    const auto toPixelY = [&](float y) {
        return static_cast<float>(sfml::rectTop(viewport)) + (1.0f - y) / 2.0f * sfml::rectHeight(viewport);
    };
    const float width = static_cast<float>(window.getSize().x);
    const float height = static_cast<float>(window.getSize().y);
    // Clamped as floats first: a far-away corner does not fit an int.
    const auto clamp = [](float value, float limit) { return static_cast<int>(std::clamp(value, 0.0f, limit)); };
    const int pixelLeft = clamp(std::floor(toPixelX(clip.left)) - EDGE_PIXELS, width);
    const int pixelRight = clamp(std::ceil(toPixelX(clip.right)) + EDGE_PIXELS, width);
    const int pixelTop = clamp(std::floor(toPixelY(clip.bottom)) - EDGE_PIXELS, height);
    const int pixelBottom = clamp(std::ceil(toPixelY(clip.top)) + EDGE_PIXELS, height);
    if (pixelRight <= pixelLeft || pixelBottom <= pixelTop)
        return WindowArea{0, 0, 0, 0};
    return WindowArea{pixelLeft, pixelTop, pixelRight - pixelLeft, pixelBottom - pixelTop};
}

/// The rectangle of the window's view that an area of window pixels shows, a
/// little wider.
PixelRect viewRectOf(const sf::RenderWindow &window, const WindowArea &area)
{
    const sf::Vector2f corners[] = {
        window.mapPixelToCoords(sf::Vector2i(area.left, area.top)),
        window.mapPixelToCoords(sf::Vector2i(area.left + area.width, area.top)),
        window.mapPixelToCoords(sf::Vector2i(area.left, area.top + area.height)),
        window.mapPixelToCoords(sf::Vector2i(area.left + area.width, area.top + area.height)),
    };
    const PixelRect rect = boundsOf(corners);
    const float spare = static_cast<float>(EDGE_PIXELS);
    return PixelRect{rect.left - spare, rect.top - spare, rect.right + spare, rect.bottom + spare};
}

} // namespace

void KeptPicture::attach(sf::RenderWindow &window)
{
    available = window.setActive(true) && canShowWindowAreas(sfml::nativeHandle(window));
    holdsScreen = false;
    shownSize = window.getSize();
}

void KeptPicture::detach()
{
    available = false;
    holdsScreen = false;
}

bool KeptPicture::isAvailable() const { return available; }

bool KeptPicture::showChanges(sf::RenderWindow &window, CellBatch &batch, const std::vector<Cell> &onScreen)
{
    // A back buffer that already holds this frame's drawing holds no longer
    // the frame on screen; one of another size than the window's, as the
    // window was resized meanwhile, holds it elsewhere than the frame goes.
    const sf::Vector2u size = window.getSize();
    if (!available || !holdsScreen || batch.hasDrawn() || size != shownSize
        || !backBufferKnownAs(sfml::nativeHandle(window), static_cast<int>(size.x), static_cast<int>(size.y)))
        return false;
    const std::vector<Cell> &cells = batch.cells();
    const std::size_t most =
        std::max(FEWEST_CELLS_COMPARED, std::max(cells.size(), onScreen.size()) / SHARE_OF_CELLS_CHANGED);
    if (!diff.compare(onScreen, cells, most))
        return false;
    collectAreas(window, batch);
    long drawn = 0;
    for (const WindowArea &area : areas)
        drawn += areaOf(area);
    const long whole = static_cast<long>(window.getSize().x) * window.getSize().y;
    if (drawn > whole / SHARE_OF_WINDOW || !window.setActive(true))
        return false;
    for (const WindowArea &area : areas) {
        batch.prepareArea(window, viewRectOf(window, area));
        sfml::limitDrawing(window, &area);
        batch.drawPrepared(window);
    }
    sfml::limitDrawing(window, nullptr);
    // The back buffer holds the whole frame: a swap shows it where the copy could not.
    if (!showWindowAreas(sfml::nativeHandle(window), static_cast<int>(size.x), static_cast<int>(size.y), areas.data(),
                         static_cast<int>(areas.size())))
        swap(window);
    return true;
}

void KeptPicture::collectAreas(const sf::RenderWindow &window, CellBatch &batch)
{
    areas.clear();
    for (const Cell &cell : diff.changed()) {
        const WindowArea area = windowAreaOf(window, batch.reachOf(cell));
        if (area.width > 0)
            addArea(area);
    }
}

void KeptPicture::addArea(WindowArea area)
{
    // Joins the area with its cheapest neighbour while that is worth it, or
    // while there are too many areas; a joined area may reach others.
    while (!areas.empty()) {
        std::size_t best = 0;
        long bestGrowth = 0;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const long growth = areaOf(unionOf(area, areas[i])) - areaOf(area) - areaOf(areas[i]);
            if (i == 0 || growth < bestGrowth) {
                best = i;
                bestGrowth = growth;
            }
        }
        if (bestGrowth > MERGE_SLACK && areas.size() < MOST_AREAS)
            break;
        area = unionOf(area, areas[best]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(best));
    }
    areas.push_back(area);
}

void KeptPicture::showWhole(sf::RenderWindow &window, CellBatch &batch, bool swapAsked)
{
    bool copy = available && !swapAsked && window.setActive(true);
    // Without swaps the driver (Mesa) keeps the back buffer at the size it
    // had; after a swap it takes the window's size anew. So when the window
    // was resized, a back buffer that holds the picture on screen is swapped
    // to the screen before the frame is drawn, which shows nothing new. The
    // frame is copied only from a back buffer known to be of the window's
    // size, and shown by a swap where it cannot be.
    if (copy && window.getSize() != shownSize && holdsScreen && !batch.hasDrawn())
        swap(window);
    batch.flush(window);
    shownSize = window.getSize();
    const WindowArea whole{0, 0, static_cast<int>(shownSize.x), static_cast<int>(shownSize.y)};
    if (copy && showWindowAreas(sfml::nativeHandle(window), whole.width, whole.height, &whole, 1))
        holdsScreen = true;
    else
        swap(window);
}

void KeptPicture::swap(sf::RenderWindow &window)
{
    window.display();
    holdsScreen = false;
    if (available)
        noteBackBufferSwapped(sfml::nativeHandle(window));
}

} // namespace kv
