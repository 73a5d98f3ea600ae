// The display manager in the browser: the page's canvas is its window. What
// it draws is what the desktop's draws, cell for cell; getWindow() returns
// null, there being no SFML window to hand out, and the picture is kept by
// the browser itself between frames.

#include "DisplayManager.h"

#include "CellTally.h"
#include "ConsoleCulling.h"
#include "FontPlaces.h"
#include "FrameCache.h"
#include "Grid.h"
#include "LogManager.h"
#include "Path.h"
#include "TileSheet.h"
#include "WebScreen.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Named by the header, never made here: the desktop's window, font, tileset and cell parts.
namespace kv {
class CellBatch {};
class KeptPicture {};
class Tileset {};
} // namespace kv

namespace kv {

namespace {

// Slack for float error, so that a division that ought to be whole but lands just below it, such
// as 23.99999, still counts 24 cells.
constexpr double FIT_TOLERANCE = 1e-4;

// A NaN, zero or negative cell size gives 0 cells; a huge count is clamped to INT_MAX. 800 pixels
// of 32-pixel cells give 25.
int wholeCellsIn(unsigned pixels, float cellSize)
{
    if (!(cellSize > 0.0f))
        return 0;
    const double cells = std::floor(static_cast<double>(pixels) / cellSize + FIT_TOLERANCE);
    return cells < INT_MAX ? static_cast<int>(cells) : INT_MAX;
}

// True only when the whole cell lies in the picture: cell x = 24 with 32-pixel cells in an
// 800-pixel picture ends at 800 and counts.
bool wholeCellInside(float x, float y, float cellWidth, float cellHeight, unsigned width, unsigned height)
{
    return x >= 0 && y >= 0 && (x + 1) * cellWidth <= static_cast<float>(width)
           && (y + 1) * cellHeight <= static_cast<float>(height);
}

/// True when a cell's glyph may reach into the picture: a glyph reaches at
/// most about its own size beyond its cell. NaN positions count as unseen.
bool mayBeSeen(float x, float y, float cellWidth, float cellHeight, const Settings &settings)
{
    const float pictureWidth = static_cast<float>(settings.pictureWidth);
    const float pictureHeight = static_cast<float>(settings.pictureHeight);
    // With 16 × 32 cells the reach is 4 × 16 + 1 = 65 pixels beyond the cell on each side.
    const float reach = 4.0f * std::fmin(cellWidth, cellHeight) + 1.0f;
    // Every comparison with NaN is false, which is why NaN positions fall out here.
    return x * cellWidth - reach < pictureWidth && (x + 1) * cellWidth + reach > 0
           && y * cellHeight - reach < pictureHeight && (y + 1) * cellHeight + reach > 0;
}

// Unicode's last code point, and what stands for any value beyond it.
constexpr char32_t LAST_CODE_POINT = 0x10ffff;
constexpr char32_t REPLACEMENT_CHARACTER = 0xfffd;

// Values past U+10FFFF cannot be shown: 0x110000 becomes U+FFFD.
std::uint32_t codeShownFor(char32_t glyph)
{
    return static_cast<std::uint32_t>(glyph <= LAST_CODE_POINT ? glyph : REPLACEMENT_CHARACTER);
}

/// The frame's cells and the canvas's state, which the header has no place for.
struct WebFrame {
    // Cells queued by drawChar and drawCell since the last present, in drawing order, which is the
    // order WebScreen paints them; endFrame empties it.
    std::vector<web::ScreenCell> cells;
    // True from a successful screen open until stop; while it is false the drawing calls queue
    // nothing and return -1.
    bool open = false;
};

// Built on first use, so it exists before any DisplayManager method can touch it.
WebFrame &frame()
{
    static WebFrame state;
    return state;
}

web::WebScreen &screen() { return web::WebScreen::instance(); }

} // namespace

DisplayManager &DisplayManager::instance()
{
    static DisplayManager manager;
    return manager;
}

DisplayManager::DisplayManager() = default;

DisplayManager::~DisplayManager() = default;

// Opening a second time returns 0 at once. The canvas must open first, because it makes the GL
// context that loading the tileset uploads into; when font or tileset fails the canvas stays open
// and -1 is returned.
int DisplayManager::start()
{
    if (frame().open)
        return 0;
    if (settings.headless || isHeadlessAsked())
        return -1;
    if (!screen().open(settings.pictureWidth, settings.pictureHeight, settings.title)) {
        std::fputs("Error! Unable to allocate renderwindow\n", stdout);
        std::fflush(stdout);
        return -1;
    }
    frame().open = true;
    if (!loadFont() || !loadTileset())
        return -1;
    return Manager::start();
}

bool DisplayManager::loadFont()
{
    std::vector<std::string> places;
    // fontFileFor fills places with the folders it looked in; they are listed on stderr only when
    // there are some.
    const std::string path = fontFileFor(settings.resourceFolder, settings.fontFile, places);
    fontLoaded = screen().loadFont(path);
    if (!fontLoaded) {
        const std::string message = "Error! Unable to load font '" + path + "'.\n";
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
    // With no tileset file, cells are drawn from the font's glyphs.
    if (settings.tilesetFile.empty())
        return true;
    const std::string path = pathIn(settings.resourceFolder, settings.tilesetFile);
    std::string why;
    if (!screen().loadTileset(path, why)) {
        const std::string message = TileSheet::refusalMessage(path, why);
        std::fputs(message.c_str(), stdout);
        std::fflush(stdout);
        LogManager::instance().log("%s", message.c_str());
        return false;
    }
    return true;
}

// With a tileset loaded, the grid's pixel size follows its tiles: 80 columns of 16-pixel tiles
// give 1280 pixels across.
Grid DisplayManager::cellGrid() const
{
    Grid grid = Grid::of(settings);
    const TileSheet &tiles = screen().tileset();
    if (tiles.isLoaded()) {
        grid.pixelWidth = static_cast<float>(grid.columns) * static_cast<float>(tiles.tileWidth());
        grid.pixelHeight = static_cast<float>(grid.rows) * static_cast<float>(tiles.tileHeight());
    }
    return grid;
}

void DisplayManager::useSettings(const Settings &next) { settings = next; }

bool DisplayManager::isHeadlessAsked()
{
    const char *value = std::getenv("KV_HEADLESS");
    // Any non-empty value other than "0", "false" or "no" asks for headless, so "1" and "yes" both
    // do.
    return value && *value && std::string(value) != "0" && std::string(value) != "false" && std::string(value) != "no";
}

sf::Vector2u DisplayManager::windowSizeFor(sf::Vector2u)
{
    // The page scales the canvas to the browser's window itself.
    const Settings defaults;
    // The size asked for is ignored; the default picture size is always returned.
    return sf::Vector2u(defaults.pictureWidth, defaults.pictureHeight);
}

void DisplayManager::fitViewToWindow() {}

// Closes the canvas, drops any queued cells and forgets the font before the base manager stops.
void DisplayManager::stop()
{
    screen().close();
    frame().open = false;
    endFrame();
    fontLoaded = false;
    Manager::stop();
}

// Positions are taken relative to the view's corner. The tally counts whole cells inside the
// picture even while the canvas is closed; cells far off the picture are dropped and still return
// 0.
int DisplayManager::drawChar(Vector position, char ch, Color color)
{
    const float x = position.x - viewColumn;
    const float y = position.y - viewRow;
    const float cellWidth = getCellWidth();
    const float cellHeight = getCellHeight();
    if (CellTally::instance().isActive()
        && wholeCellInside(x, y, cellWidth, cellHeight, settings.pictureWidth, settings.pictureHeight))
        CellTally::instance().add(x, y, ch, color, cellScale);
    if (!frame().open)
        return -1;
    if (!mayBeSeen(x, y, cellWidth, cellHeight, settings))
        return 0;
    // Through unsigned char, so bytes of 0x80 and above give codes 128 to 255 instead of
    // sign-extended huge values.
    const std::uint32_t code = static_cast<unsigned char>(ch);
    frame().cells.push_back(web::ScreenCell{x, y, cellScale, code, color});
    return 0;
}

int DisplayManager::drawCell(Vector position, const ConsoleCell &cell)
{
    const float x = position.x - viewColumn;
    const float y = position.y - viewRow;
    const float cellWidth = getCellWidth();
    const float cellHeight = getCellHeight();
    if (CellTally::instance().isActive()
        && wholeCellInside(x, y, cellWidth, cellHeight, settings.pictureWidth, settings.pictureHeight))
        CellTally::instance().add(x, y, cell, cellScale);
    if (!frame().open)
        return -1;
    if (!mayBeSeen(x, y, cellWidth, cellHeight, settings))
        return 0;
    // For console cells WebScreen reads the packed foreground and background and never the color
    // field.
    web::ScreenCell queued{x, y, cellScale, codeShownFor(cell.glyph), Color::White};
    queued.console = true;
    queued.foreground = cell.foreground.packed();
    // A background of none becomes 0, whose zero alpha makes WebScreen draw no background.
    queued.background = cell.background.isNone() ? 0 : cell.background.packed();
    frame().cells.push_back(queued);
    return 0;
}

int DisplayManager::drawConsole(const Console &console, Vector position)
{
    // Runs while only the tally is active, so it still counts the console's cells, but then
    // returns -1 as nothing was drawn.
    if (!frame().open && !CellTally::instance().isActive())
        return -1;
    forEachCellSeen(console, position, getVisibleCells(),
                    [this](Vector place, const ConsoleCell &cell) { drawCell(place, cell); });
    return frame().open ? 0 : -1;
}

int DisplayManager::saveScreenshot(const std::string &) { return -1; }

// One cell of margin on every side; with the view at column 10 and 25 columns across it spans 9 to
// 36.
CellRange DisplayManager::getVisibleCells()
{
    if (!frame().open && !CellTally::instance().isActive())
        return CellRange{};
    const float columns = static_cast<float>(settings.pictureWidth) / getCellWidth();
    const float rows = static_cast<float>(settings.pictureHeight) / getCellHeight();
    return CellRange{viewColumn - 1, viewRow - 1, viewColumn + columns + 1, viewRow + rows + 1};
}

void DisplayManager::drawText(Vector position, const std::string &text, Color color)
{
    // Centred by whole characters: "abcd" at x = 10 starts at 8 and ends at 11.
    const float first = position.x - static_cast<float>(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
        drawChar(Vector(first + static_cast<float>(i), position.y), text[i], color);
}

void DisplayManager::flush() {}

void DisplayManager::present()
{
    if (!frame().open)
        return;
    // Every frame is drawn whole: a few thousand quads in one draw call cost
    // the browser less than telling which cells changed.
    const Grid grid = cellGrid();
    // Cell sizes at scale 1; each queued cell carries its own scale, which WebScreen applies.
    screen().draw(frame().cells, grid.cellWidth(1.0f), grid.cellHeight(1.0f));
    // These figures report one whole picture drawn in one call, whatever the batching and
    // full-redraw settings are.
    lastFrameDrawn = true;
    lastFrameDrawnInParts = false;
    lastFrameDrawCalls = 1;
    // The queue is emptied only after drawing, so each present shows exactly the cells drawn since
    // the last one.
    endFrame();
}

void DisplayManager::endFrame() { frame().cells.clear(); }

bool DisplayManager::hasWindow() const { return frame().open; }

bool DisplayManager::hasFont() const { return fontLoaded; }

sf::RenderWindow *DisplayManager::getWindow() { return nullptr; }

void DisplayManager::setKeyRepeatEnabled(bool enabled) { screen().setKeyRepeat(enabled); }

// No events are read while the canvas is closed.
bool DisplayManager::pollEvent(sfml::WindowEvent &event) { return frame().open && screen().pollEvent(event); }

void DisplayManager::setViewCorner(Vector corner)
{
    // Truncated toward zero: a corner at -1.7 becomes -1.
    viewColumn = std::trunc(corner.x);
    viewRow = std::trunc(corner.y);
}

void DisplayManager::setCellScale(float scale) { cellScale = scale; }
float DisplayManager::getCellScale() const { return cellScale; }

int DisplayManager::getColumns() const { return settings.columns; }
int DisplayManager::getRows() const { return settings.rows; }
float DisplayManager::getGridPixelWidth() const { return settings.gridPixelWidth; }
float DisplayManager::getGridPixelHeight() const { return settings.gridPixelHeight; }
// Recomputed from cellGrid on every call, so the sizes follow a tileset loaded or dropped at any
// time.
float DisplayManager::getCellWidth() const { return cellGrid().cellWidth(cellScale); }
float DisplayManager::getCellHeight() const { return cellGrid().cellHeight(cellScale); }

Vector DisplayManager::getCellSize(float scale) const
{
    const Grid grid = cellGrid();
    return Vector(grid.cellWidth(scale), grid.cellHeight(scale));
}

unsigned DisplayManager::getPictureWidth() const { return settings.pictureWidth; }
unsigned DisplayManager::getPictureHeight() const { return settings.pictureHeight; }

int DisplayManager::getVisibleColumns(float scale) const
{
    return wholeCellsIn(settings.pictureWidth, cellGrid().cellWidth(scale));
}

int DisplayManager::getVisibleRows(float scale) const
{
    return wholeCellsIn(settings.pictureHeight, cellGrid().cellHeight(scale));
}

float DisplayManager::getCellAspect() const { return getCellHeight() / getCellWidth(); }

// Stored only for the getters; present does not read batching or full redraw.
void DisplayManager::setBatching(bool value) { batching = value; }
bool DisplayManager::isBatching() const { return batching; }

int DisplayManager::getDrawCallCount() const { return lastFrameDrawCalls; }

void DisplayManager::setFullRedraw(bool value) { fullRedraw = value; }
bool DisplayManager::isFullRedraw() const { return fullRedraw; }

bool DisplayManager::wasLastFrameDrawn() const { return lastFrameDrawn; }
bool DisplayManager::wasLastFrameDrawnInParts() const { return lastFrameDrawnInParts; }

// The browser keeps the canvas's picture between frames, so whenever the canvas is open the
// picture is kept.
bool DisplayManager::keepsPicture() const { return frame().open; }

int DisplayManager::getQueuedCellCount() const { return static_cast<int>(frame().cells.size()); }

// While the canvas is closed the window pixel is returned unchanged.
Vector DisplayManager::pictureFromWindowPixel(int x, int y) const
{
    float pictureX = static_cast<float>(x), pictureY = static_cast<float>(y);
    if (frame().open)
        screen().toPicture(x, y, pictureX, pictureY);
    return Vector(pictureX, pictureY);
}

} // namespace kv
