#ifndef KV_CELL_BATCH_H
#define KV_CELL_BATCH_H

#include "Cell.h"
#include "Color.h"
#include "ConsoleCell.h"
#include "CoverageMap.h"
#include "GlyphAtlas.h"
#include "Grid.h"

#include <SFML/Graphics.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace kv {

class Tileset;

/// Turns a frame's cells into textured quads and draws them into any render
/// target in a few draw calls, later cells covering earlier ones. Cells that
/// cannot be seen in the target are never queued, and backgrounds that would
/// change no pixel of the black-cleared target are left out.
///
/// A character cell is an opaque black background with one bold glyph on it,
/// the background a tenth of a cell left of and a fifth below the glyph's
/// place. A console cell's background fills exactly its place in the grid, in
/// any colour, blended over what is under it by its opacity (none at 0); its
/// glyph is centred in it, a capital letter's height centred on the cell's
/// middle; lines, blocks and shades (U+2500–259F) are drawn as rectangles that
/// fill the cell and join their neighbours'. With a tileset every cell, of
/// either kind, is its place in the grid, its tile drawn over it pixel for pixel.
class CellBatch {
public:
    /// Glyphs come from font, which must outlive the batch; cells have the grid's size.
    explicit CellBatch(const sf::Font &font, const Grid &grid = Grid::of(Settings()));
    ~CellBatch();

    /// The look a cell of this character and colour has.
    [[nodiscard]] static std::uint32_t lookOf(char ch, Color color);

    /// The queued cell of a console cell at grid position (x, y) and a scale:
    /// cells that paint alike are equal bytes (every background of no opacity
    /// is one), and a code point beyond Unicode is U+FFFD.
    [[nodiscard]] static Cell cellOf(float x, float y, float scale, const ConsoleCell &cell);

    /// Draws every cell from the tileset's tiles from now on; null goes back
    /// to the font. The tileset must outlive its use here.
    void useTileset(Tileset *tileset);

    /// The font's glyphs as cells show them.
    [[nodiscard]] GlyphAtlas &glyphs();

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

    /// What a cell looks like, of either kind: a code point in two colours.
    struct Look {
        char32_t code;
        sf::Color foreground;
        sf::Color background;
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
    static Look lookOf(const Cell &cell);
    void buildCellQuads(const Cell &cell);
    void queueBackground(const Corners &box, const sf::Color &color);
    void queueGlyph(const Corners &box, char32_t code, const sf::Color &color);
    void queueShape(const Corners &area, const sf::Color &color);
    void queueHollowBox(const Corners &box, const sf::Color &color);
    /// Where a font glyph centred in a cell's box goes, and the texels it shows.
    void fontGlyphQuad(const Corners &box, char32_t code, Corners &quad, Corners &texels);
    Corners boxOf(const Cell &cell);
    const sf::Texture &cellTexture() const;
    void queueQuad(const sf::Texture &texture, const Corners &area, const Corners &texels, const sf::Color &color);
    void drawBatches(sf::RenderTarget &target);

    const sf::Font &font; ///< Non-owning: the display's.
    const Grid grid;
    GlyphAtlas atlas;
    Tileset *tileset = nullptr; ///< Non-owning: the display's; null for the font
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
