#ifndef KV_DISPLAY_MANAGER_H
#define KV_DISPLAY_MANAGER_H

#include "Color.h"
#include "Manager.h"
#include "Vector.h"

#include <SFML/Graphics.hpp>

#include <memory>
#include <string>
#include <vector>

/// Owns the window and turns the engine's grid of character cells into pixels.
/// Every cell is an opaque black background with one bold glyph on it.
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

    /// Draws one cell at a world position in cells: -1 without a window.
    int drawChar(kv::Vector position, char ch, kv::Color color);

    /// Draws a string on one row, centred on position.
    void drawText(kv::Vector position, const std::string &text, kv::Color color);

    /// Shows the frame drawn so far, then clears the window to black.
    void present();

    /// Puts the cells drawn since the last flush into the window's back buffer.
    /// present() does this itself; tests call it to read a frame before it is shown.
    void flush();

    /// The window, or null before start() and after stop().
    [[nodiscard]] sf::RenderWindow *getWindow() const;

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

private:
    DisplayManager();

    /// Creates the window at the size the desktop has room for.
    void openWindow();

    struct Corners {
        float left, top, right, bottom;
    };

    void drawCellDirectly(float x, float y, float cellWidth, float cellHeight, char ch, const sf::Color &color);
    void queueCell(float x, float y, float cellWidth, float cellHeight, char ch, const sf::Color &color);
    void queueQuad(const sf::Texture &texture, const Corners &area, const Corners &texels, const sf::Color &color);

    struct Batch {
        const sf::Texture *texture; ///< Non-owning: the font's.
        std::size_t first;
        std::size_t count;
    };

    sf::Font font;
    std::unique_ptr<sf::RenderWindow> window;
    float cellScale = 1.0f;
    bool batching = true;
    std::unique_ptr<sf::RectangleShape> background;
    std::unique_ptr<sf::Text> glyph;
    std::vector<sf::Vertex> vertices;
    std::vector<Batch> batches;
    int drawCalls = 0;
    int lastFrameDrawCalls = 0;
};

#endif
