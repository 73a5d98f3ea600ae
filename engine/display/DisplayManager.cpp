#include "DisplayManager.h"

#include "CellBatch.h"
#include "FrameCache.h"
#include "Grid.h"
#include "KeptPicture.h"
#include "Platform.h"
#include "SfmlCompat.h"
#include "WindowFit.h"

#include <cmath>
#include <cstdio>

namespace kv {

namespace {

constexpr unsigned BITS_PER_PIXEL = 32;
const char *const WINDOW_TITLE = "SFML - Hello, World!";
const char *const FONT_FILE = "kv-font.ttf";

} // namespace

DisplayManager &DisplayManager::instance()
{
    static DisplayManager manager;
    return manager;
}

DisplayManager::DisplayManager()
    : font(std::make_unique<sf::Font>()), batch(std::make_unique<CellBatch>(*font)),
      cache(std::make_unique<FrameCache>()), kept(std::make_unique<KeptPicture>())
{
}

DisplayManager::~DisplayManager()
{
    // The batch's drawables refer to the font, so they go before it.
    batch.reset();
    window.reset();
}

int DisplayManager::start()
{
    if (window)
        return 0;
    // Without a display SFML 2.5 aborts the process inside window creation.
    if (windowSystemAvailable())
        openWindow();
    if (!window || !window->isOpen()) {
        window.reset();
        std::fputs("Error! Unable to allocate renderwindow\n", stdout);
        std::fflush(stdout);
        return -1;
    }
    fitViewToWindow();
    kept->attach(*window);
    keepGraphicsDriverLoaded();
    window->setMouseCursorVisible(false);
    window->setVerticalSyncEnabled(true);
    if (!sfml::openFont(*font, FONT_FILE)) {
        std::printf("Error! Unable to load font '%s'.\n", FONT_FILE);
        std::fflush(stdout);
        return -1;
    }
    return Manager::start();
}

void DisplayManager::openWindow()
{
    const sf::Vector2u size = windowSizeFor(sfml::desktopSize());
    window = sfml::createWindow(size.x, size.y, BITS_PER_PIXEL, WINDOW_TITLE);
}

sf::Vector2u DisplayManager::windowSizeFor(sf::Vector2u desktop) { return fit::windowSizeFor(desktop); }

void DisplayManager::fitViewToWindow()
{
    if (window)
        fit::fitView(*window);
}

void DisplayManager::stop()
{
    if (window)
        window->close();
    window.reset();
    kept->detach();
    endFrame();
    cache->forget();
    windowHandedOut = false;
    exposureWatch = ExposureWatch::NotAsked;
    Manager::stop();
}

int DisplayManager::drawChar(Vector position, char ch, Color color)
{
    if (!window)
        return -1;
    const float x = position.x - viewColumn;
    const float y = position.y - viewRow;
    const float cellWidth = getCellWidth();
    const float cellHeight = getCellHeight();
    if (!batch->canBeSeen(*window, x, y, cellWidth, cellHeight))
        return 0;
    if (!batching) {
        batch->drawDirectly(*window, x, y, cellWidth, cellHeight, ch, color);
        cache->foreignDrawing();
        return 0;
    }
    batch->queue(Cell{x, y, cellScale, CellBatch::lookOf(ch, color)});
    // Whoever holds the window may draw over this cell next.
    if (windowHandedOut)
        batch->flush(*window);
    return 0;
}

void DisplayManager::drawText(Vector position, const std::string &text, Color color)
{
    const float first = position.x - static_cast<float>(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
        drawChar(Vector(first + static_cast<float>(i), position.y), text[i], color);
}

void DisplayManager::flush()
{
    if (window)
        batch->flush(*window);
}

void DisplayManager::present()
{
    if (!window)
        return;
    noteExposure();
    const FrameCache::Reason reason = cache->decide(batch->cells(), fullRedraw);
    lastFrameDrawn = reason != FrameCache::Reason::None;
    // Only a frame of cells alone, into a window nobody else draws in, is known
    // everywhere but where its cells changed.
    lastFrameDrawnInParts = lastFrameDrawn && reason == FrameCache::Reason::CellsChanged && !windowHandedOut
                            && kept->showChanges(*window, *batch, cache->cellsOnScreen());
    if (lastFrameDrawn && !lastFrameDrawnInParts)
        kept->showWhole(*window, *batch, fullRedraw);
    if (lastFrameDrawn)
        cache->shown(batch->cells());
    lastFrameDrawCalls = lastFrameDrawn ? batch->drawCallCount() : 0;
    endFrame();
}

void DisplayManager::noteExposure()
{
    // The window system may drop what an uncovered part of the window showed;
    // only a new frame paints it again.
    const sf::WindowHandle handle = sfml::nativeHandle(*window);
    if (exposureWatch == ExposureWatch::NotAsked) {
        exposureWatch = watchExposure(handle) ? ExposureWatch::Watching : ExposureWatch::Blind;
        cache->pictureLost();
    }
    if (exposureWatch == ExposureWatch::Blind || takeExposure(handle))
        cache->pictureLost();
}

void DisplayManager::endFrame()
{
    batch->beginFrame();
    cache->endFrame();
}

bool DisplayManager::hasWindow() const { return window != nullptr; }

sf::RenderWindow *DisplayManager::getWindow()
{
    if (!window)
        return nullptr;
    batch->flush(*window);
    // Whatever the caller draws is unknown here: later backgrounds must cover
    // it, and this frame and the next are drawn and shown in full.
    windowHandedOut = true;
    batch->noteForeignDrawing();
    cache->foreignDrawing();
    return window.get();
}

void DisplayManager::setKeyRepeatEnabled(bool enabled)
{
    if (window)
        window->setKeyRepeatEnabled(enabled);
}

bool DisplayManager::pollEvent(sfml::WindowEvent &event)
{
    if (!window || !sfml::pollEvent(*window, event))
        return false;
    if (event.kind == sfml::WindowEvent::Kind::Resized)
        fitViewToWindow();
    if (event.kind == sfml::WindowEvent::Kind::MouseMoved
        || event.kind == sfml::WindowEvent::Kind::MouseButtonPressed) {
        const Vector picture = fit::pictureFromWindowPixel(*window, event.x, event.y);
        event.pictureX = picture.x;
        event.pictureY = picture.y;
    }
    if (event.losesPicture)
        cache->pictureLost();
    return true;
}

void DisplayManager::setViewCorner(Vector corner)
{
    viewColumn = std::trunc(corner.x);
    viewRow = std::trunc(corner.y);
}

void DisplayManager::setCellScale(float scale) { cellScale = scale; }
float DisplayManager::getCellScale() const { return cellScale; }

int DisplayManager::getColumns() const { return grid::COLUMNS; }
int DisplayManager::getRows() const { return grid::ROWS; }
float DisplayManager::getGridPixelWidth() const { return grid::PIXEL_WIDTH; }
float DisplayManager::getGridPixelHeight() const { return grid::PIXEL_HEIGHT; }
float DisplayManager::getCellWidth() const { return grid::cellWidth(cellScale); }
float DisplayManager::getCellHeight() const { return grid::cellHeight(cellScale); }

void DisplayManager::setBatching(bool value)
{
    flush();
    batching = value;
}

bool DisplayManager::isBatching() const { return batching; }

int DisplayManager::getDrawCallCount() const { return lastFrameDrawCalls; }

void DisplayManager::setFullRedraw(bool value)
{
    fullRedraw = value;
    batch->setDrawEveryBackground(value);
}

bool DisplayManager::isFullRedraw() const { return fullRedraw; }

bool DisplayManager::wasLastFrameDrawn() const { return lastFrameDrawn; }

bool DisplayManager::wasLastFrameDrawnInParts() const { return lastFrameDrawnInParts; }

bool DisplayManager::keepsPicture() const { return kept->isAvailable(); }

int DisplayManager::getQueuedCellCount() const { return static_cast<int>(batch->cells().size()); }

Vector DisplayManager::pictureFromWindowPixel(int x, int y) const
{
    if (!window)
        return Vector(static_cast<float>(x), static_cast<float>(y));
    return fit::pictureFromWindowPixel(*window, x, y);
}

} // namespace kv
