#ifndef KV_CELL_BATCH_H
#define KV_CELL_BATCH_H

#include "Cell.h"
#include "Color.h"
#include "CoverageMap.h"
#include "Grid.h"

#include <SFML/Graphics.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace kv {

/// Turns a frame's cells into textured quads and draws them into any render
/// target in a few draw calls: every cell an opaque black background with one
/// bold glyph on it, later cells covering earlier ones. Cells that cannot be
/// seen in the target are never queued, and backgrounds that would change no
/// pixel of the black-cleared target are left out.
class CellBatch {
public:
    /// Glyphs come from font, which must outlive the batch; cells have the grid's size.
    explicit CellBatch(const sf::Font &font, const Grid &grid = Grid::of(Settings()));
    ~CellBatch();

    /// The look a cell of this character and colour has.
    [[nodiscard]] static std::uint32_t lookOf(char ch, Color color);

    /// True when a cell at grid position (x, y) of the given size in pixels can
    /// reach what the target's view shows.
    [[nodiscard]] bool canBeSeen(const sf::RenderTarget &target, float x, float y, float cellWidth, float cellHeight);

    /// The same in grid cells, for a whole range at once: canBeSeen holds for
    /// x strictly between left and right and y strictly between top and
    /// bottom, up to the rounding of floats at the edges. Unbounded when the
    /// cells have no positive size.
    [[nodiscard]] PixelRect seenCells(const sf::RenderTarget &target, float cellWidth, float cellHeight);

    /// Adds a cell to the frame.
    void queue(const Cell &cell);

    /// Draws one cell into the target at once, in two draw calls, as a text
    /// drawable and a rectangle would.
    void drawDirectly(sf::RenderTarget &target, float x, float y, float cellWidth, float cellHeight, char ch,
                      Color color);

    /// Clears the target once a frame, then draws the cells queued since the last flush.
    void flush(sf::RenderTarget &target);

    /// True once this frame's drawing has gone into the target (it was cleared).
    [[nodiscard]] bool hasDrawn() const;

    /// Every pixel of the target a cell may paint, background and glyph.
    [[nodiscard]] PixelRect reachOf(const Cell &cell);

    /// Makes the quads of this frame's cells that may reach an area of the
    /// target, in order, as over black. Glyphs are loaded here, before the
    /// caller confines drawing to the area.
    void prepareArea(const sf::RenderTarget &target, const PixelRect &area);

    /// Clears the target to black and draws the quads prepared: confined to
    /// the area by the caller, what the whole frame paints there.
    void drawPrepared(sf::RenderTarget &target);

    /// Something other than the batch drew into the target: every background
    /// drawn from now on is needed, and the target's view may have changed.
    void noteForeignDrawing();

    /// Draws every background, needed or not (the reference path).
    void setDrawEveryBackground(bool every);

    /// This frame's cells, in drawing order.
    [[nodiscard]] std::vector<Cell> &cells();

    /// Draw calls made since the frame began.
    [[nodiscard]] int drawCallCount() const;

    /// Forgets the frame: the next flush clears the target again.
    void beginFrame();

private:
    using Corners = PixelRect;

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
        const sf::Texture *texture = nullptr; ///< Non-owning: the font's page.
    };

    /// Where a cell's two quads go and what they show.
    struct CellQuads {
        Corners background;
        bool hasGlyph;
        Corners glyph;
        Corners glyphTexels;
        const sf::Texture *texture; ///< Non-owning: the font's page.
        sf::Color color;
    };

    /// True when a cell at grid position (x, y) may paint a pixel of the area.
    static bool mayReach(const Corners &area, float x, float y, float cellWidth, float cellHeight);

    void clearOnce(sf::RenderTarget &target);
    void noteVisibleArea(const sf::RenderTarget &target);
    const CellSize &sizeFor(float scale);
    CellQuads quadsOf(const Cell &cell);
    void buildQuads(const Cell &cell);
    void queueQuad(const sf::Texture &texture, const Corners &area, const Corners &texels, const sf::Color &color);
    void drawBatches(sf::RenderTarget &target);

    const sf::Font &font; ///< Non-owning: the display's.
    const Grid grid;
    std::vector<Cell> queued;
    std::size_t builtCells = 0; ///< how many queued cells are in the target already
    std::vector<sf::Vertex> vertices;
    std::vector<Batch> batches;
    CellSize currentSize;
    CoverageMap painted;
    Corners visible{0, 0, 0, 0}; ///< what the target's view shows, in its coordinates
    bool visibleAreaCurrent = false;
    bool cleared = false;
    bool everyBackground = false;
    int drawCalls = 0;
    std::unique_ptr<sf::RectangleShape> background; ///< for direct drawing
    std::unique_ptr<sf::Text> glyph;                ///< for direct drawing
};

} // namespace kv

#endif
