/*
 * Draws the game's grid of character cells into one SFML window, and tallies cells for CellTally
 * even without one. drawChar, drawCell and drawConsole queue cells in a CellBatch, which is
 * flushed at once when batching is off or the window has been handed out through getWindow().
 * present() asks the FrameCache whether a frame must be drawn at all, then shows it in changed
 * parts through KeptPicture or as a whole. useSettings() closes the window when the picture size,
 * font or tileset changes, so start() must run again before drawing reaches a window; stop()
 * clears all per-window state.
 */
#include "DisplayManager.h"

#include "CellBatch.h"
#include "CellTally.h"
#include "ConsoleCulling.h"
#include "FontPlaces.h"
#include "FrameCache.h"
#include "Grid.h"
#include "KeptPicture.h"
#include "LogManager.h"
#include "Path.h"
#include "Platform.h"
#include "PngFile.h"
#include "SfmlCompat.h"
#include "TileSheet.h"
#include "Tileset.h"
#include "WindowFit.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kv {

namespace {

// Colour depth requested for the window in openWindow().
constexpr unsigned BITS_PER_PIXEL = 32;

// A cell short of fitting by a ten-thousandth of itself, as float cell sizes
// like 6.4 are, still fits.
constexpr double FIT_TOLERANCE = 1e-4;

// Counts the whole cells that fit in pixels: 700 pixels of 6.4-pixel cells is 109.375, so 109. The
// !(> 0) form also sends NaN to 0, and tiny sizes are clamped to INT_MAX.
int wholeCellsIn(unsigned pixels, float cellSize)
{
    if (!(cellSize > 0.0f))
        return 0;
    // 6.4f is slightly above 6.4, so 64 / 6.4f comes to about 9.9999998 and would floor to 9;
    // adding FIT_TOLERANCE first gives 10.
    const double cells = std::floor(static_cast<double>(pixels) / cellSize + FIT_TOLERANCE);
    return cells < INT_MAX ? static_cast<int>(cells) : INT_MAX;
}

// Windows always has a window system, so "no window" cannot be had there by
// leaving one out: KV_HEADLESS keeps any game off the window system wherever
// it runs. A value read wrongly either way would surprise: "false" once meant
// headless, as anything but "0" did.
enum class Headless { No, Yes, Unreadable };

struct HeadlessWord {
    const char *word;
    Headless meaning;
};

// Matched whole and regardless of case; any other non-empty value is Unreadable.
const HeadlessWord HEADLESS_WORDS[] = {
    {"1", Headless::Yes}, {"true", Headless::Yes}, {"yes", Headless::Yes},
    {"0", Headless::No},  {"false", Headless::No}, {"no", Headless::No},
};

// Null when KV_HEADLESS is not set.
const char *headlessValue() { return std::getenv("KV_HEADLESS"); }

// The loop stops at the end of the shorter word, and the final test requires both to end there, so
// "ye" does not match "yes". The unsigned char cast keeps tolower defined for bytes above 127.
bool sameWordInAnyCase(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Unset or empty reads as No; "TRUE" gives Yes and "off" gives Unreadable.
Headless headlessSetting()
{
    const char *value = headlessValue();
    if (!value || !*value)
        return Headless::No;
    for (const HeadlessWord &entry : HEADLESS_WORDS)
        if (sameWordInAnyCase(value, entry.word))
            return entry.meaning;
    return Headless::Unreadable;
}

/// True when a cell at (x, y) cells from the view's corner lies wholly in the
/// picture: those are drawn alike into a window of any size.
bool wholeCellInside(float x, float y, float cellWidth, float cellHeight, sf::Vector2u picture)
{
    // With 6.4-pixel cells in a 700-pixel picture, column 108 ends at 697.6 and counts, while
    // column 109 ends at 704 and does not.
    return x >= 0 && y >= 0 && (x + 1) * cellWidth <= static_cast<float>(picture.x)
           && (y + 1) * cellHeight <= static_cast<float>(picture.y);
}

bool sameGrid(const Settings &a, const Settings &b)
{
    // Floats are compared exactly, so any change to a grid pixel size, however small, remakes the
    // batch.
    return a.columns == b.columns && a.rows == b.rows && a.gridPixelWidth == b.gridPixelWidth
           && a.gridPixelHeight == b.gridPixelHeight;
}

} // namespace

DisplayManager &DisplayManager::instance()
{
    // Function-local static: built on the first call and destroyed at program exit.
    static DisplayManager manager;
    return manager;
}

// The batch is bound to the font object before any font is loaded into it; loadFont() later fills
// that same object.
DisplayManager::DisplayManager()
    : font(std::make_unique<sf::Font>()), tileset(std::make_unique<Tileset>()),
      batch(std::make_unique<CellBatch>(*font)), cache(std::make_unique<FrameCache>()),
      kept(std::make_unique<KeptPicture>())
{
}

// The window is also released here explicitly rather than left to the order in which members are
// destroyed.
DisplayManager::~DisplayManager()
{
    // The batch's drawables refer to the font, so they go before it.
    batch.reset();
    window.reset();
}

int DisplayManager::start()
{
    // A second start() with an open window succeeds without doing anything, including
    // Manager::start().
    if (window)
        return 0;
    const Headless headless = headlessSetting();
    // An unreadable value is reported but still keeps the window closed, because only No lets
    // openWindow() run below.
    if (headless == Headless::Unreadable) {
        std::fprintf(stderr, "Error: KV_HEADLESS is '%s': it takes 1, true or yes, or 0, false or no.\n",
                     headlessValue());
        std::fflush(stderr);
    }
    // Without a display SFML 2.5 aborts the process inside window creation.
    if (!settings.headless && headless == Headless::No && windowSystemAvailable())
        openWindow();
    // Covers both cases: no window was attempted, or one was created but did not open.
    if (!window || !window->isOpen()) {
        window.reset();
        // Asked for, no window is no error.
        if (settings.headless)
            return -1;
        std::fputs("Error! Unable to allocate renderwindow\n", stdout);
        std::fflush(stdout);
        return -1;
    }
    watchWindowLoss(sfml::nativeHandle(*window));
    kept->attach(*window);
    keepGraphicsDriverLoaded();
    window->setMouseCursorVisible(settings.pointerVisible);
    window->setVerticalSyncEnabled(true);
    // The && means the tileset is tried only when the font loaded. The view is fitted either way,
    // so on failure the window stays open and fitted even though start() returns -1.
    const bool loaded = loadFont() && loadTileset();
    fitViewToWindow();
    if (!loaded)
        return -1;
    // The started flag turns on only after the window, font and tileset all succeeded.
    return Manager::start();
}

bool DisplayManager::loadFont()
{
    std::vector<std::string> places;
    // places collects the folders searched; it is used only for the not-found message below.
    const std::string path = fontFileFor(settings.resourceFolder, settings.fontFile, places);
    // Something that is not a regular file, such as a FIFO or a folder, is never handed to SFML,
    // which could wait on it forever.
    const bool regularFile = !isPresentButNotRegularFile(path);
    fontLoaded = regularFile && sfml::openFont(*font, path);
    // Cached glyphs belong to whatever font was loaded before, so they are dropped whether this
    // load succeeds or not.
    batch->glyphs().forget();
    if (!fontLoaded) {
        std::string message = "Error! Unable to load font '" + path + "'.\n";
        if (!regularFile)
            message += "Error: " + path + " is not a regular file.\n";
        std::fputs(message.c_str(), stdout);
        std::fflush(stdout);
        LogManager::instance().log("%s", message.c_str());
        if (!places.empty()) {
            const std::string looked = notFoundIn(settings.fontFile, places);
            std::fputs(looked.c_str(), stderr);
            LogManager::instance().log("%s", looked.c_str());
        }
    }
    return fontLoaded;
}

bool DisplayManager::loadTileset()
{
    // With no tileset asked for, the font draws every cell.
    if (settings.tilesetFile.empty())
        return true;
    const std::string path = pathIn(settings.resourceFolder, settings.tilesetFile);
    std::string why;
    // On failure, why receives the reason, and refusalMessage() turns it into the line that is
    // printed and logged.
    if (!tileset->load(path, why)) {
        const std::string message = TileSheet::refusalMessage(path, why);
        std::fputs(message.c_str(), stdout);
        std::fflush(stdout);
        LogManager::instance().log("%s", message.c_str());
        return false;
    }
    // The cell size comes from cellGrid(), which depends on the tile size, so the batch is rebuilt
    // after every load.
    remakeBatch();
    return true;
}

void DisplayManager::unloadTileset()
{
    // Without a tileset there is nothing to undo, and the batch is not rebuilt needlessly.
    if (!tileset->isLoaded())
        return;
    tileset->unload();
    remakeBatch();
}

Grid DisplayManager::cellGrid() const
{
    // With a tileset loaded, the pixel sizes come from the tiles: 80 columns of 8-pixel-wide tiles
    // give 640, whatever gridPixelWidth says.
    Grid grid = Grid::of(settings);
    if (tileset->isLoaded()) {
        grid.pixelWidth = static_cast<float>(grid.columns) * static_cast<float>(tileset->tileWidth());
        grid.pixelHeight = static_cast<float>(grid.rows) * static_cast<float>(tileset->tileHeight());
    }
    return grid;
}

void DisplayManager::remakeBatch()
{
    // Cells already queued are drawn with the old batch first, so none are lost in the swap.
    flush();
    batch = std::make_unique<CellBatch>(*font, cellGrid());
    // The new batch keeps the full-redraw and foreign-drawing states, and the cache treats the
    // picture as lost because cell sizes may have changed.
    batch->setDrawEveryBackground(fullRedraw);
    batch->useTileset(tileset.get());
    if (windowHandedOut)
        batch->noteForeignDrawing();
    cache->pictureLost();
}

void DisplayManager::useSettings(const Settings &next)
{
    // Font and tileset paths are compared after joining them to the resource folder, so splitting
    // the same path differently between folder and name does not count as a change.
    const bool reopen =
        next.pictureWidth != settings.pictureWidth || next.pictureHeight != settings.pictureHeight
        || pathIn(next.resourceFolder, next.fontFile) != pathIn(settings.resourceFolder, settings.fontFile)
        || pathIn(next.resourceFolder, next.tilesetFile) != pathIn(settings.resourceFolder, settings.tilesetFile);
    // Compared before settings is overwritten on the next line.
    const bool regrid = !sameGrid(next, settings);
    settings = next;
    if (regrid)
        remakeBatch();
    // Without a window, the new settings are only stored; with one, stop() closes it and start()
    // must be called again to open it under the new settings.
    if (window && reopen) {
        stop();
    } else if (window) {
        window->setTitle(settings.title);
        window->setMouseCursorVisible(settings.pointerVisible);
    }
}

sf::Vector2u DisplayManager::pictureSize() const { return sf::Vector2u(settings.pictureWidth, settings.pictureHeight); }

void DisplayManager::openWindow()
{
    // The size is the one fit::windowSizeFor picks for this desktop and picture.
    const sf::Vector2u size = fit::windowSizeFor(sfml::desktopSize(), pictureSize());
    window = sfml::createWindow(size.x, size.y, BITS_PER_PIXEL, settings.title);
}

// Any value other than No counts, including an unreadable one, which matches what start() does.
bool DisplayManager::isHeadlessAsked() { return headlessSetting() != Headless::No; }

sf::Vector2u DisplayManager::windowSizeFor(sf::Vector2u desktop)
{
    // Uses a default Settings' picture size, not the current settings.
    const Settings defaults;
    return fit::windowSizeFor(desktop, sf::Vector2u(defaults.pictureWidth, defaults.pictureHeight));
}

void DisplayManager::fitViewToWindow()
{
    // Tiles are drawn pixel for pixel: a picture pixel stays a square of whole window pixels.
    if (window)
        fit::fitView(*window, pictureSize(), tileset->isLoaded());
}

void DisplayManager::stop()
{
    // A null handle ends the watch for window loss before the window goes away.
    watchWindowLoss(sf::WindowHandle());
    if (window)
        window->close();
    window.reset();
    kept->detach();
    // The unfinished frame's queued cells are dropped, not drawn.
    endFrame();
    unloadTileset();
    cache->forget();
    // These are reset so that a window opened later starts out not handed out and with its
    // exposure watch not yet decided.
    windowHandedOut = false;
    fontLoaded = false;
    exposureWatch = ExposureWatch::NotAsked;
    Manager::stop();
}

int DisplayManager::drawChar(Vector position, char ch, Color color)
{
    // Positions are in world cells; subtracting the view corner gives cells counted from the
    // picture's corner.
    const float x = position.x - viewColumn;
    const float y = position.y - viewRow;
    const float cellWidth = getCellWidth();
    const float cellHeight = getCellHeight();
    // The tally comes before the window check, so a run without a window still counts every cell
    // that lies wholly in the picture.
    if (CellTally::instance().isActive() && wholeCellInside(x, y, cellWidth, cellHeight, pictureSize()))
        CellTally::instance().add(x, y, ch, color, cellScale);
    if (!window)
        return -1;
    // A cell outside the window is skipped, yet still reported as success.
    if (!batch->canBeSeen(*window, x, y, cellWidth, cellHeight))
        return 0;
    // A tile is drawn by the batch alone.
    if (!batching && !tileset->isLoaded()) {
        batch->drawDirectly(*window, x, y, cellWidth, cellHeight, ch, color);
        cache->foreignDrawing();
        return 0;
    }
    // When batching, the cell waits in the queue until a flush or present().
    batch->queue(Cell{x, y, cellScale, CellBatch::lookOf(ch, color)});
    if (!batching)
        cache->foreignDrawing();
    // Whoever holds the window may draw over this cell next.
    if (windowHandedOut || !batching)
        batch->flush(*window);
    return 0;
}

int DisplayManager::drawCell(Vector position, const ConsoleCell &cell)
{
    const float x = position.x - viewColumn;
    const float y = position.y - viewRow;
    const float cellWidth = getCellWidth();
    const float cellHeight = getCellHeight();
    if (CellTally::instance().isActive() && wholeCellInside(x, y, cellWidth, cellHeight, pictureSize()))
        CellTally::instance().add(x, y, cell, cellScale);
    if (!window)
        return -1;
    if (!batch->canBeSeen(*window, x, y, cellWidth, cellHeight))
        return 0;
    batch->queue(CellBatch::cellOf(x, y, cellScale, cell));
    // Unbatched, every cell goes into the window at once, as drawChar's do.
    if (!batching)
        cache->foreignDrawing();
    if (windowHandedOut || !batching)
        batch->flush(*window);
    return 0;
}

int DisplayManager::drawConsole(const Console &console, Vector position)
{
    // Fails at once only when there is neither a window to draw into nor a tally to feed.
    if (!window && !CellTally::instance().isActive())
        return -1;
    // drawCell's results are ignored: without a window each call returns -1 but has still tallied
    // its cell.
    forEachCellSeen(console, position, getVisibleCells(),
                    [this](Vector place, const ConsoleCell &cell) { drawCell(place, cell); });
    // Returns -1 when the cells were only tallied.
    return window ? 0 : -1;
}

int DisplayManager::saveScreenshot(const std::string &file)
{
    std::string why;
    sf::Image picture;
    // The first failure sets why; an empty why after writePng means the file was written.
    if (!window)
        why = "there is no window";
    else if (!drawPictureShown(picture))
        why = "no off-screen picture of its size could be made";
    else
        why = writePng(picture, file);
    // The window's frames go on in its own GL context.
    if (window)
        static_cast<void>(window->setActive(true));
    if (why.empty())
        return 0;
    // The reason goes only to the log; the caller sees only -1.
    LogManager::instance().log("Error: the screenshot '%s' was not written: %s.\n", file.c_str(), why.c_str());
    return -1;
}

bool DisplayManager::drawPictureShown(sf::Image &picture)
{
    // The cells on screen drawn again at the picture's own size, whatever the
    // window's, and whether the last frame was drawn in full, in parts or not
    // at all.
    sf::RenderTexture target;
    const sf::Vector2u size = pictureSize();
    if (!sfml::makeRenderTexture(target, size.x, size.y))
        return false;
    // Uses a batch of its own, so the window's queue and its draw-call count are left untouched.
    CellBatch cells(*font, cellGrid());
    cells.useTileset(tileset.get());
    // The cache's record of the picture on screen is used, so the file shows what present() last
    // showed, not what is queued now.
    for (const Cell &cell : cache->cellsOnScreen())
        cells.queue(cell);
    cells.flush(target);
    target.display();
    picture = target.getTexture().copyToImage();
    return true;
}

CellRange DisplayManager::getVisibleCells()
{
    // A 700 × 1536 picture of 6.4 × 16 cells spans 109.375 columns and 96 rows; the extra cell on
    // each side takes in cells that are only partly in view.
    if (!window && CellTally::instance().isActive()) {
        // Without a window the picture's cells are still tallied.
        const float columns = static_cast<float>(pictureSize().x) / getCellWidth();
        const float rows = static_cast<float>(pictureSize().y) / getCellHeight();
        return CellRange{viewColumn - 1, viewRow - 1, viewColumn + columns + 1, viewRow + rows + 1};
    }
    // Without a window or a tally the range is empty, so no cell is visited.
    if (!window)
        return CellRange{};
    const PixelRect seen = batch->seenCells(*window, getCellWidth(), getCellHeight());
    // The batch measures from the picture's corner; adding the view corner turns that into world
    // cells.
    return CellRange{seen.left + viewColumn, seen.top + viewRow, seen.right + viewColumn, seen.bottom + viewRow};
}

void DisplayManager::drawText(Vector position, const std::string &text, Color color)
{
    // Centres the text on position.x: "hello" at x 10 starts at 8, because 5 / 2 is 2 in integer
    // arithmetic, so an odd-length text has its middle letter at position.x.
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
    // From the queued cells and the full-redraw setting, the cache decides whether anything must
    // be drawn and for what reason.
    const FrameCache::Reason reason = cache->decide(batch->cells(), fullRedraw);
    lastFrameDrawn = reason != FrameCache::Reason::None;
    // Only a frame of cells alone, into a window nobody else draws in, is known
    // everywhere but where its cells changed.
    lastFrameDrawnInParts = reason == FrameCache::Reason::CellsChanged && !windowHandedOut
                            && kept->showChanges(*window, *batch, cache->cellsOnScreen());
    // Any frame that must be drawn and was not shown in parts is drawn again as a whole.
    if (lastFrameDrawn && !lastFrameDrawnInParts)
        kept->showWhole(*window, *batch, fullRedraw);
    // Only frames actually drawn are recorded, so the cache's picture stays what the window really
    // shows.
    if (lastFrameDrawn)
        cache->shown(batch->cells());
    // A skipped frame counts zero draw calls.
    lastFrameDrawCalls = lastFrameDrawn ? batch->drawCallCount() : 0;
    // The queue is cleared for the next frame, whether this one was drawn or not.
    endFrame();
}

void DisplayManager::noteExposure()
{
    // The window system may drop what an uncovered part of the window showed;
    // only a new frame paints it again.
    const sf::WindowHandle handle = sfml::nativeHandle(*window);
    // Decided once per window, on the first present(); the picture is counted as lost so that the
    // first frame is drawn in full.
    if (exposureWatch == ExposureWatch::NotAsked) {
        exposureWatch = watchExposure(handle) ? ExposureWatch::Watching : ExposureWatch::Blind;
        cache->pictureLost();
    }
    // When blind, every frame treats the picture as lost and is drawn in full; when watching, only
    // a reported exposure does so.
    if (exposureWatch == ExposureWatch::Blind || takeExposure(handle))
        cache->pictureLost();
}

void DisplayManager::endFrame()
{
    batch->beginFrame();
    cache->endFrame();
}

bool DisplayManager::hasWindow() const { return window != nullptr; }

bool DisplayManager::hasFont() const { return fontLoaded; }

sf::RenderWindow *DisplayManager::getWindow()
{
    if (!window)
        return nullptr;
    // Cells queued so far go into the window beneath whatever the caller draws next.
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
    // The letterboxed view has to follow the new window size.
    if (event.kind == sfml::WindowEvent::Kind::Resized)
        fitViewToWindow();
    // Events with a pointer get picture coordinates as well as window pixels.
    if (event.hasPointer) {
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
    // Truncated toward zero, so 3.7 gives 3 and -0.5 gives 0, which keeps cells at whole-cell
    // offsets.
    viewColumn = std::trunc(corner.x);
    viewRow = std::trunc(corner.y);
}

void DisplayManager::setCellScale(float scale) { cellScale = scale; }
float DisplayManager::getCellScale() const { return cellScale; }

int DisplayManager::getColumns() const { return settings.columns; }
int DisplayManager::getRows() const { return settings.rows; }
float DisplayManager::getGridPixelWidth() const { return settings.gridPixelWidth; }
float DisplayManager::getGridPixelHeight() const { return settings.gridPixelHeight; }
// With a tileset loaded, this follows the tile size, not gridPixelWidth.
float DisplayManager::getCellWidth() const { return cellGrid().cellWidth(cellScale); }
float DisplayManager::getCellHeight() const { return cellGrid().cellHeight(cellScale); }

Vector DisplayManager::getCellSize(float scale) const
{
    const Grid grid = cellGrid();
    return Vector(grid.cellWidth(scale), grid.cellHeight(scale));
}

unsigned DisplayManager::getPictureWidth() const { return settings.pictureWidth; }
unsigned DisplayManager::getPictureHeight() const { return settings.pictureHeight; }

// With 6.4-pixel cells in a 700-pixel picture this gives 109.
int DisplayManager::getVisibleColumns(float scale) const
{
    return wholeCellsIn(settings.pictureWidth, cellGrid().cellWidth(scale));
}

int DisplayManager::getVisibleRows(float scale) const
{
    return wholeCellsIn(settings.pictureHeight, cellGrid().cellHeight(scale));
}

// With the defaults, 16 / 6.4 gives 2.5.
float DisplayManager::getCellAspect() const { return getCellHeight() / getCellWidth(); }

void DisplayManager::setBatching(bool value)
{
    // Cells queued under the old mode are drawn before the mode changes.
    flush();
    batching = value;
}

bool DisplayManager::isBatching() const { return batching; }

int DisplayManager::getDrawCallCount() const { return lastFrameDrawCalls; }

void DisplayManager::setFullRedraw(bool value)
{
    fullRedraw = value;
    // The batch is told too, so that it draws every cell's background.
    batch->setDrawEveryBackground(value);
}

bool DisplayManager::isFullRedraw() const { return fullRedraw; }

bool DisplayManager::wasLastFrameDrawn() const { return lastFrameDrawn; }

bool DisplayManager::wasLastFrameDrawnInParts() const { return lastFrameDrawnInParts; }

bool DisplayManager::keepsPicture() const { return kept->isAvailable(); }

// Counts the cells queued since the frame began.
int DisplayManager::getQueuedCellCount() const { return static_cast<int>(batch->cells().size()); }

Vector DisplayManager::pictureFromWindowPixel(int x, int y) const
{
    // Without a window, pixels pass through unchanged as picture coordinates.
    if (!window)
        return Vector(static_cast<float>(x), static_cast<float>(y));
    return fit::pictureFromWindowPixel(*window, x, y);
}

} // namespace kv
