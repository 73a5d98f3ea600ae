#ifndef KV_DISPLAY_MANAGER_H
#define KV_DISPLAY_MANAGER_H

#include "Color.h"
#include "CoverageMap.h"
#include "Manager.h"
#include "Vector.h"

#include <SFML/Graphics.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv::sfml {
struct WindowEvent;
}

/// Owns the window and turns the engine's grid of character cells into pixels.
/// Every cell is an opaque black background with one bold glyph on it.
///
/// Cells are queued and drawn together when the frame is shown (or when the
/// window is handed out), and what they paint is the same as drawing each
/// cell on its own: later cells cover earlier ones. A frame whose cells are
/// the same as those of the frame on screen is not drawn again.
class DisplayManager : public kv::Manager {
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

    /// The window's size on a desktop of the given size: 700 × 1536 when that
    /// fits with room for a title bar and panels, else scaled down by one
    /// factor so that the whole picture shows.
    [[nodiscard]] static sf::Vector2u windowSizeFor(sf::Vector2u desktop);

    /// Shows the 700 × 1536 picture as large as the window's current size
    /// allows without stretching it, centred between black bars. The input
    /// manager calls it whenever the window is resized.
    void fitViewToWindow();

    /// A window pixel carried into the picture's own 700 × 1536 pixels, whatever
    /// the window's real size; the pixel as it is without a window.
    [[nodiscard]] kv::Vector pictureFromWindowPixel(int x, int y) const;

    /// Draws one cell at a world position in cells: -1 without a window. A cell
    /// that cannot be seen in the window costs nothing (and gives 0).
    int drawChar(kv::Vector position, char ch, kv::Color color);

    /// Draws a string on one row, centred on position.
    void drawText(kv::Vector position, const std::string &text, kv::Color color);

    /// Shows the frame drawn so far; the next one starts on black. When the
    /// frame is the same as the one on screen, nothing is drawn and the window
    /// keeps showing it.
    void present();

    /// Puts the cells drawn since the last flush into the window's back buffer.
    /// present() and getWindow() do this themselves.
    void flush();

    /// The window, or null before start() and after stop(). The cells drawn so
    /// far are put into it first, so that what the caller draws or reads comes
    /// after them; the frame is then drawn and shown in full.
    [[nodiscard]] sf::RenderWindow *getWindow();

    /// Takes the window's next event: false when none is left or there is no
    /// window. After a resize or regained focus the next frame is drawn in full.
    [[nodiscard]] bool pollEvent(kv::sfml::WindowEvent &event);

    /// The view's corner in world cells, its fraction dropped; cells are drawn
    /// relative to it. The world manager sets it whenever its view changes.
    void setViewCorner(kv::Vector corner);

    /// Scales the cells drawn from now on (view objects draw at 1.4); 1 is the grid's size.
    void setCellScale(float scale);
    /// The scale cells are drawn at.
    float getCellScale() const;

    /// Columns of the grid: 320.
    int getColumns() const;
    /// Rows of the grid: 96.
    int getRows() const;
    /// Width of the whole grid in window pixels.
    float getGridPixelWidth() const;
    /// Height of the whole grid in window pixels.
    float getGridPixelHeight() const;
    /// Width of one cell in pixels at the current cell scale; pixels ÷ this = cells.
    float getCellWidth() const;
    /// Height of one cell in pixels at the current cell scale.
    float getCellHeight() const;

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

    /// Cells queued for the frame being drawn: only those that can be seen.
    int getQueuedCellCount() const;

private:
    DisplayManager();

    /// Creates the window at the size the desktop has room for.
    void openWindow();

    using Corners = kv::PixelRect;

    /// A queued cell: everything its pixels depend on, and nothing else, so
    /// that two frames paint the same picture when their cells are equal bytes.
    struct Cell {
        float x, y; ///< grid position, view corner taken off
        float scale;
        std::uint32_t look; ///< the character's byte and the colour's index
    };

    struct Batch {
        const sf::Texture *texture; ///< Non-owning: the font's.
        std::size_t first;
        std::size_t count;
    };

    /// A size of glyphs and what belongs to it, looked up once per run of cells of one scale.
    struct CellSize {
        float scale = -1.0f;
        float width = 0, height = 0;
        unsigned glyphSize = 0;
        const sf::Texture *texture = nullptr; // non-owning: the font's page
    };

    enum class ExposureWatch { NotAsked, Watching, Blind };

    void closeFrame();
    void clearBackBufferOnce();
    void noteVisibleArea();
    void noteExposure();
    bool mustRedraw() const;
    bool canBeSeen(float x, float y, float cellWidth, float cellHeight);
    const CellSize &sizeFor(float scale);
    void drawCellDirectly(float x, float y, float cellWidth, float cellHeight, char ch, const sf::Color &color);
    void buildQuads(const Cell &cell);
    void queueQuad(const sf::Texture &texture, const Corners &area, const Corners &texels, const sf::Color &color);
    void drawBatches();

    sf::Font font;
    std::unique_ptr<sf::RenderWindow> window;
    float cellScale = 1.0f;
    bool batching = true;
    bool fullRedraw = false;
    float viewColumn = 0.0f; ///< the view corner, truncated
    float viewRow = 0.0f;
    std::unique_ptr<sf::RectangleShape> background;
    std::unique_ptr<sf::Text> glyph;

    std::vector<Cell> queued;   ///< this frame's cells, in drawing order
    std::size_t builtCells = 0; ///< how many of them are in the back buffer already
    std::vector<Cell> shown;    ///< the cells of the frame on screen
    bool shownOnScreen = false; ///< false once the screen may show anything else
    bool visibleAreaCurrent = false;
    bool backBufferCleared = false;
    bool backBufferTouched = false; ///< drawn into other than through the queue
    bool lastFrameDrawn = false;
    ExposureWatch exposureWatch = ExposureWatch::NotAsked;
    Corners visible{0, 0, 0, 0}; ///< what the window's view shows, in its coordinates
    CellSize currentSize;
    kv::CoverageMap painted;

    std::vector<sf::Vertex> vertices;
    std::vector<Batch> batches;
    int drawCalls = 0;
    int lastFrameDrawCalls = 0;
};

#endif
