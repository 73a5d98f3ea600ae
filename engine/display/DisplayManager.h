#ifndef KV_DISPLAY_MANAGER_H
#define KV_DISPLAY_MANAGER_H

#include "Color.h"
#include "Console.h"
#include "Manager.h"
#include "Settings.h"
#include "Vector.h"

// getWindow() hands out the window for a game's own drawing: the game must be
// able to use it with this header alone.
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Vector2.hpp>

#include <memory>
#include <string>

namespace sf {
class Font;
class Image;
} // namespace sf

namespace kv {

class CellBatch;
class FrameCache;
class KeptPicture;
class Tileset;
struct Grid;
namespace sfml {
struct WindowEvent;
}

/// A range of world cells: columns strictly between left and right, rows
/// strictly between top and bottom.
struct CellRange {
    float left = 0.0f;   ///< the column every column in the range is right of
    float top = 0.0f;    ///< the row every row in the range is below
    float right = 0.0f;  ///< the column every column in the range is left of
    float bottom = 0.0f; ///< the row every row in the range is above
};

/// Owns the window and turns the engine's grid of character cells into pixels.
/// A character cell (drawChar) is an opaque black background with one bold
/// glyph on it; a console cell (drawCell) a glyph of any code point in any
/// colour over a background of any colour, or none (see the API main page,
/// "Glyphs, fonts and tilesets").
///
/// Cells are queued and drawn together when the frame is shown (or when the
/// window is handed out), and what they paint is the same as drawing each
/// cell on its own: later cells cover earlier ones. A frame whose cells are
/// the same as those of the frame on screen is not drawn again; where the
/// window keeps its picture between frames, a frame that changes a few cells
/// is drawn and shown only where those cells lie.
class DisplayManager : public Manager {
public:
    /// The one display manager, made on first use.
    static DisplayManager &instance();
    /// Closes the window if it is still open.
    ~DisplayManager() override;

    /// Opens the window and loads the font: 0, or -1 when either fails.
    /// A second call while a window exists changes nothing.
    [[nodiscard]] int start() override;

    /// Closes the window.
    void stop() override;

    /// Takes the title, the picture's size, the grid, the font, the resource
    /// folder and the pointer's visibility. The game manager's start does
    /// this; until then the display has the defaults of Settings. With a
    /// window open, a new title, grid or pointer visibility shows at once,
    /// and a new picture size or font closes the window, for the next
    /// start() to open it anew.
    void useSettings(const Settings &settings);

    /// The window's size on a desktop of the given size for the default
    /// picture: 700 × 1536 when that fits with room for a title bar and
    /// panels, else scaled down by one factor so that the whole picture shows.
    [[nodiscard]] static sf::Vector2u windowSizeFor(sf::Vector2u desktop);

    /// Whether the environment variable KV_HEADLESS keeps games off the
    /// window system, as if there were none (for tools and tests, and on
    /// Windows, which always has one): 1, true or yes (in any case) do; 0,
    /// false, no, an empty value or none do not. Any other value is refused:
    /// start() names it on the standard error stream and opens no window, and
    /// this is true for it as well.
    [[nodiscard]] static bool isHeadlessAsked();

    /// Shows the picture as large as the window's current size allows without
    /// stretching it, centred between black bars; with a tileset, at a whole
    /// number of window pixels per picture pixel when the window is larger than
    /// the picture. The display does this itself whenever the window is resized.
    void fitViewToWindow();

    /// A window pixel carried into the picture's own pixels, whatever the
    /// window's real size; the pixel as it is without a window.
    [[nodiscard]] Vector pictureFromWindowPixel(int x, int y) const;

    /// Draws one cell at a world position in cells: -1 without a window. A cell
    /// that cannot be seen in the window costs nothing (and gives 0).
    int drawChar(Vector position, char ch, Color color);

    /// Where a cell drawn now, at the current cell scale and view corner, can be
    /// seen in the window, its glyph's overhang included: drawChar culls every
    /// cell outside the range, and settles those within the rounding of floats
    /// of its edges. An empty range without a window. A picture larger than
    /// the window visits only the cells inside it.
    [[nodiscard]] CellRange getVisibleCells();

    /// Draws one console cell at a world position in cells, as drawChar does
    /// a character: its glyph in its foreground colour over its background,
    /// which fills the cell and is blended over what is under it by its
    /// opacity (Rgb::none() leaves it). A glyph the font lacks shows U+FFFD,
    /// named once in the log. -1 without a window; a cell that cannot be seen
    /// costs nothing (and gives 0).
    int drawCell(Vector position, const ConsoleCell &cell);
    /// Draws a whole console with its top-left cell at a world position in
    /// cells: only its rows and columns that can be seen are visited, and a
    /// cell that paints nothing (a space with no background) is passed over.
    /// -1 without a window.
    int drawConsole(const Console &console, Vector position);
    /// Writes the picture on screen to a PNG file: the cells of the frame
    /// last shown, at the picture's own size (getPictureWidth() ×
    /// getPictureHeight()) whatever the window's size, the letterbox's bars
    /// left out; the same whether that frame was drawn in full, in parts or
    /// kept from the one before. Cells drawn since, not yet shown, are not
    /// in it; nor is what a game draws itself through getWindow(), nor
    /// cells drawn with batching off. The file is made or replaced; its name,
    /// in UTF-8, must end in ".png" (in any case). 0, or -1 with the message
    /// "Error: the screenshot 'FILE' was not written: WHY." in the log, WHY
    /// one of: there is no window, its name does not end in .png, it is a
    /// folder, the folder FOLDER does not exist, the system's reason
    /// ("Permission denied"), and a few rarer ones.
    [[nodiscard]] int saveScreenshot(const std::string &file);
    /// Draws a string on one row, centred on position.
    void drawText(Vector position, const std::string &text, Color color);

    /// Shows the frame drawn so far; the next one starts on black. When the
    /// frame is the same as the one on screen, nothing is drawn and the window
    /// keeps showing it.
    void present();

    /// Puts the cells drawn since the last flush into the window's back buffer.
    /// present() and getWindow() do this themselves.
    void flush();

    /// True while there is a window: from the start() that opened it until stop().
    [[nodiscard]] bool hasWindow() const;

    /// True while the font is loaded: from the start() that loaded it until
    /// stop(). Without it cells are drawn without their glyphs.
    [[nodiscard]] bool hasFont() const;

    /// The window, for drawing of one's own over the grid; null before start()
    /// and after stop(). The cells drawn so far are put into it first, so that
    /// what the caller draws or reads comes after them; the frame is then drawn
    /// and shown in full. From now until stop(), every cell drawn goes into the
    /// window before drawChar() returns, so drawing through this pointer, kept
    /// or not, lands on top of the cells drawn before it. In the browser
    /// (`make web`) there is no SFML window: always null there.
    [[nodiscard]] sf::RenderWindow *getWindow();

    /// Turns the window's key repeat on or off: a held key gives one press, or
    /// a press at the system's repeat rate. Nothing without a window.
    void setKeyRepeatEnabled(bool enabled);

    /// The view's corner in world cells, its fraction dropped; cells are drawn
    /// relative to it. The world manager sets it whenever its view changes.
    void setViewCorner(Vector corner);

    /// Scales the cells drawn from now on (view objects draw at 1.4); 1 is the grid's size.
    void setCellScale(float scale);
    /// The scale cells are drawn at.
    float getCellScale() const;

    /// Columns of the grid: 320 by default (Settings::columns).
    int getColumns() const;
    /// Rows of the grid: 96 by default.
    int getRows() const;
    /// Width of the whole grid in picture pixels: 2048 by default.
    float getGridPixelWidth() const;
    /// Height of the whole grid in picture pixels: 1536 by default.
    float getGridPixelHeight() const;
    /// Width of one cell in pixels at the current cell scale; pixels ÷ this = cells.
    float getCellWidth() const;
    /// Height of one cell in pixels at the current cell scale.
    float getCellHeight() const;
    /// A cell's width and height in picture pixels at a cell scale, as cells
    /// are drawn there: the font's cells, or a tileset's tiles when one is loaded.
    [[nodiscard]] Vector getCellSize(float scale) const;

    /// The picture's width in its own pixels: 700 by default (Settings::pictureWidth).
    /// Everything is drawn in these pixels, whatever size the window has.
    [[nodiscard]] unsigned getPictureWidth() const;
    /// The picture's height in its own pixels: 1536 by default.
    [[nodiscard]] unsigned getPictureHeight() const;
    /// Whole columns of cells drawn at a cell scale that fit into the picture,
    /// counted from the view's corner: by default 109 of the grid's 320 at scale
    /// 1 (cells of objects), 78 at VIEW_CELL_SCALE (view objects). Cells beyond
    /// are drawn off the picture and never seen.
    [[nodiscard]] int getVisibleColumns(float cellScale = 1.0f) const;
    /// Whole rows of cells at a cell scale that fit into the picture: by
    /// default 96 at scale 1 and 68 at VIEW_CELL_SCALE.
    [[nodiscard]] int getVisibleRows(float cellScale = 1.0f) const;
    /// A cell's height over its width, the same at every scale: 2.5 by
    /// default, so a shape drawn square in pixels is 2.5 times as many
    /// columns wide as it is rows high.
    [[nodiscard]] float getCellAspect() const;

    /// Batched drawing (the default) sends a frame's cells in a few draw calls;
    /// without it every cell costs two. Both paint the same pixels.
    void setBatching(bool batching);
    /// True when cells are drawn in batches.
    bool isBatching() const;

    /// Draw calls made for the last presented frame.
    int getDrawCallCount() const;

    /// Off by default. On, every frame is drawn and shown in full and every
    /// cell with its background, as before frames were compared: the reference
    /// the faster path is measured against.
    void setFullRedraw(bool fullRedraw);
    /// True when every frame is drawn in full.
    bool isFullRedraw() const;

    /// True when the last present() drew and showed its frame, false when the
    /// window kept showing the one before.
    bool wasLastFrameDrawn() const;

    /// True when the last present() drew and showed only the parts of the
    /// window that the frame's changed cells reach.
    bool wasLastFrameDrawnInParts() const;

    /// True when the window keeps its picture between frames, so that frames
    /// may be drawn in parts: where the window system can show parts of a
    /// frame (on X11, GLX_MESA_copy_sub_buffer), from start() until stop().
    bool keepsPicture() const;

    /// Cells queued for the frame being drawn: only those that can be seen.
    int getQueuedCellCount() const;

private:
    friend class InputManager;

    DisplayManager();

    /// Takes the window's next event, a resize already fitted and pointer
    /// positions carried into picture pixels: false when none is left or there
    /// is no window. After a resize or regained focus the next frame is drawn in full.
    [[nodiscard]] bool pollEvent(sfml::WindowEvent &event);

    /// Creates the window at the size the desktop has room for.
    void openWindow();
    /// Loads the settings' font: false, with a message, when it cannot.
    bool loadFont();
    /// Loads the settings' tileset, if they name one: false, with a message, when it cannot.
    bool loadTileset();
    void unloadTileset();
    /// The grid as cells are drawn: the settings', its cells a tile's size with a tileset.
    [[nodiscard]] Grid cellGrid() const;
    /// A new batch for the grid and the tileset; the picture on screen is unknown to it.
    void remakeBatch();
    [[nodiscard]] sf::Vector2u pictureSize() const;
    /// Draws the cells on screen into an image of the picture's size: false
    /// when no off-screen picture can be had.
    [[nodiscard]] bool drawPictureShown(sf::Image &picture);
    void noteExposure();
    void endFrame();

    enum class ExposureWatch { NotAsked, Watching, Blind };

    std::unique_ptr<sf::Font> font;
    std::unique_ptr<Tileset> tileset;
    std::unique_ptr<sf::RenderWindow> window;
    std::unique_ptr<CellBatch> batch; ///< Refers to the font and the tileset.
    std::unique_ptr<FrameCache> cache;
    Settings settings;
    std::unique_ptr<KeptPicture> kept;
    float cellScale = 1.0f;
    bool batching = true;
    bool fullRedraw = false;
    bool windowHandedOut = false; ///< someone outside the engine may hold the window
    float viewColumn = 0.0f;      ///< the view corner, truncated
    float viewRow = 0.0f;
    ExposureWatch exposureWatch = ExposureWatch::NotAsked;
    bool lastFrameDrawn = false;
    bool fontLoaded = false;
    bool lastFrameDrawnInParts = false;
    int lastFrameDrawCalls = 0;
};

} // namespace kv

/// The display manager by its 1.0 name, outside namespace kv.
using DisplayManager = kv::DisplayManager;

#endif
