#include "CellBatch.h"

#include "BoxGlyphs.h"
#include "SfmlCompat.h"
#include "Tileset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kv {

namespace {

// Every font page keeps a small block of opaque white pixels at its corner;
// sampling its middle (texel 1, 1) lets a plain black background share the
// glyphs' texture, so a frame needs one draw call per texture, not two per cell.
constexpr float WHITE_TEXEL = 1.0f;
// Glyph quads are cut one pixel wider than the glyph on every side.
constexpr float GLYPH_PADDING = 1.0f;

const sf::Color OPAQUE_BLACK(0, 0, 0, 255);

constexpr std::uint32_t WHITE_INDEX = 7;
constexpr int LOOK_CHARACTER_SHIFT = 8;
constexpr std::uint32_t LOOK_COLOR_MASK = 0xff;

// How far, in glyph sizes, a glyph may reach beyond its cell. Real glyphs stay
// within about one; cells farther than this outside the target are not queued.
constexpr float GLYPH_REACH = 2.0f;

// Far beyond any cell the game draws; it only keeps the conversion defined.
constexpr float LARGEST_GLYPH_SIZE = 4096.0f;

/// The colour's index in the table, any value outside it counting as white.
std::uint32_t colorIndex(Color color)
{
    const int value = static_cast<int>(color);
    return value >= 0 && value <= static_cast<int>(WHITE_INDEX) ? static_cast<std::uint32_t>(value) : WHITE_INDEX;
}

sf::Color colorOfIndex(std::uint32_t index)
{
    static const sf::Color table[] = {
        sf::Color(0, 0, 0, 255),     sf::Color(255, 0, 0, 255),     sf::Color(0, 255, 0, 255),
        sf::Color(255, 255, 0, 255), sf::Color(0, 0, 255, 255),     sf::Color(255, 0, 255, 255),
        sf::Color(0, 255, 255, 255), sf::Color(255, 255, 255, 255),
    };
    return table[index];
}

unsigned glyphSize(float cellWidth, float cellHeight)
{
    const float size = std::trunc(2.0f * std::min(cellWidth, cellHeight));
    if (!(size > 0.0f))
        return 0;
    return static_cast<unsigned>(std::min(size, LARGEST_GLYPH_SIZE));
}

/// The character code a text drawable shows for a byte: ASCII as it is, any
/// other byte as the default locale reads it, which is how sf::String converts.
std::uint32_t characterCode(char ch)
{
    const unsigned char byte = static_cast<unsigned char>(ch);
    if (byte < 0x80)
        return byte;
    return static_cast<std::uint32_t>(sf::String(std::string(1, ch))[0]);
}

// Below it, and DEL, are control characters.
constexpr std::uint32_t FIRST_PRINTABLE = 0x20;
constexpr std::uint32_t DELETE = 0x7f;

/// Characters a cell shows without a glyph: white space, which a text drawable lays out
/// without a quad, and control characters. SFML 3.1 shapes text and drops control
/// characters; SFML 2.5 drew the font's missing-glyph box for them. Leaving them out on
/// every version keeps the two alike.
bool showsNoGlyph(std::uint32_t code) { return code < FIRST_PRINTABLE || code == ' ' || code == DELETE; }

// Unicode's last code point, and what stands for any value beyond it.
constexpr char32_t LAST_CODE_POINT = 0x10ffff;
constexpr char32_t REPLACEMENT_CHARACTER = 0xfffd;

sf::Color colorOfPacked(std::uint32_t packed)
{
    return sf::Color(static_cast<std::uint8_t>(packed >> 24), static_cast<std::uint8_t>(packed >> 16),
                     static_cast<std::uint8_t>(packed >> 8), static_cast<std::uint8_t>(packed));
}

/// How far beyond its cell, in pixels, a cell's glyph may be seen.
float glyphReach(float cellWidth, float cellHeight)
{
    return GLYPH_REACH * 2.0f * std::min(cellWidth, cellHeight) + GLYPH_PADDING;
}

} // namespace

CellBatch::CellBatch(const sf::Font &font, const Grid &grid) : font(font), grid(grid), atlas(font) {}

CellBatch::~CellBatch() = default;

std::uint32_t CellBatch::lookOf(char ch, Color color)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(ch)) << LOOK_CHARACTER_SHIFT | colorIndex(color);
}

Cell CellBatch::cellOf(float x, float y, float scale, const ConsoleCell &cell)
{
    const char32_t code = cell.glyph <= LAST_CODE_POINT ? cell.glyph : REPLACEMENT_CHARACTER;
    const std::uint32_t background = cell.background.isNone() ? 0 : cell.background.packed();
    return Cell{x, y, scale, CONSOLE_CELL | static_cast<std::uint32_t>(code), cell.foreground.packed(), background};
}

void CellBatch::useTileset(Tileset *next) { tileset = next && next->isLoaded() ? next : nullptr; }

GlyphAtlas &CellBatch::glyphs() { return atlas; }

bool CellBatch::canBeSeen(const sf::RenderTarget &target, float x, float y, float cellWidth, float cellHeight)
{
    noteVisibleArea(target);
    return mayReach(visible, x, y, cellWidth, cellHeight);
}

bool CellBatch::mayReach(const Corners &area, float x, float y, float cellWidth, float cellHeight)
{
    const float left = cellWidth * x;
    const float top = cellHeight * y;
    const float reach = glyphReach(cellWidth, cellHeight);
    // Written so that NaN positions and sizes count as out of reach.
    return left - reach < area.right && left + cellWidth + reach > area.left && top - reach < area.bottom
           && top + cellHeight + reach > area.top;
}

PixelRect CellBatch::seenCells(const sf::RenderTarget &target, float cellWidth, float cellHeight)
{
    noteVisibleArea(target);
    // Cells of no positive size turn the comparisons above around.
    if (!(cellWidth > 0.0f && cellHeight > 0.0f)) {
        const float endless = std::numeric_limits<float>::infinity();
        return PixelRect{-endless, -endless, endless, endless};
    }
    const float reach = glyphReach(cellWidth, cellHeight);
    return PixelRect{(visible.left - reach) / cellWidth - 1.0f, (visible.top - reach) / cellHeight - 1.0f,
                     (visible.right + reach) / cellWidth, (visible.bottom + reach) / cellHeight};
}

void CellBatch::noteVisibleArea(const sf::RenderTarget &target)
{
    if (visibleAreaCurrent)
        return;
    visibleAreaCurrent = true;
    // The target's view may be moved, zoomed or turned: its corners, mapped
    // back from the screen, bound what can be seen.
    const sf::Transform &toWorld = target.getView().getInverseTransform();
    const sf::Vector2f corners[] = {
        toWorld.transformPoint(sf::Vector2f(-1, -1)), toWorld.transformPoint(sf::Vector2f(1, -1)),
        toWorld.transformPoint(sf::Vector2f(-1, 1)), toWorld.transformPoint(sf::Vector2f(1, 1))};
    visible = boundsOf(corners);
}

void CellBatch::queue(const Cell &cell) { queued.push_back(cell); }

void CellBatch::clearOnce(sf::RenderTarget &target)
{
    if (cleared)
        return;
    cleared = true;
    target.clear(OPAQUE_BLACK);
    noteVisibleArea(target);
    painted.reset(visible);
}

void CellBatch::drawDirectly(sf::RenderTarget &target, float x, float y, float cellWidth, float cellHeight, char ch,
                             Color color)
{
    clearOnce(target);
    painted.markEverything();
    if (!background) {
        background = std::make_unique<sf::RectangleShape>();
        glyph = sfml::createText(font);
    }
    const PixelRect area = cellBackgroundOf(x, y, cellWidth, cellHeight);
    background->setSize(sf::Vector2f(cellWidth, cellHeight));
    background->setFillColor(OPAQUE_BLACK);
    background->setPosition(sf::Vector2f(area.left, area.top));
    target.draw(*background);

    glyph->setString(showsNoGlyph(characterCode(ch)) ? sf::String() : sf::String(std::string(1, ch)));
    glyph->setStyle(sf::Text::Bold);
    glyph->setCharacterSize(glyphSize(cellWidth, cellHeight));
    glyph->setFillColor(colorOfIndex(colorIndex(color)));
    glyph->setPosition(sf::Vector2f(cellWidth * x, cellHeight * y));
    target.draw(*glyph);
    drawCalls += 2;
}

const CellBatch::CellSize &CellBatch::sizeFor(float scale)
{
    // Looked up when none is yet, whatever the scale: the -1 a size starts
    // with is also a scale cells may be drawn at.
    if (!currentSize.texture || scale != currentSize.scale) {
        currentSize.scale = scale;
        currentSize.width = grid.cellWidth(scale);
        currentSize.height = grid.cellHeight(scale);
        currentSize.glyphSize = glyphSize(currentSize.width, currentSize.height);
        currentSize.texture = &font.getTexture(currentSize.glyphSize);
    }
    return currentSize;
}

CellBatch::CellQuads CellBatch::quadsOf(const Cell &cell)
{
    const CellSize &size = sizeFor(cell.scale);
    const float cw = size.width;
    const float chh = size.height;
    CellQuads quads{};
    quads.texture = size.texture;
    quads.color = colorOfIndex(cell.look & LOOK_COLOR_MASK);
    quads.background = cellBackgroundOf(cell.x, cell.y, cw, chh);

    const std::uint32_t code = characterCode(static_cast<char>(cell.look >> LOOK_CHARACTER_SHIFT));
    quads.hasGlyph = !showsNoGlyph(code);
    if (!quads.hasGlyph)
        return quads;
    // The glyph's corners as a text drawable at (cw × x, ch × y) computes
    // them: its baseline lies one character size below its position.
    using namespace sfml;
    const sf::Glyph &shape = font.getGlyph(code, size.glyphSize, true);
    const float left = rectLeft(shape.bounds) - GLYPH_PADDING;
    const float top = rectTop(shape.bounds) - GLYPH_PADDING;
    const float right = rectLeft(shape.bounds) + rectWidth(shape.bounds) + GLYPH_PADDING;
    const float bottom = rectTop(shape.bounds) + rectHeight(shape.bounds) + GLYPH_PADDING;
    const float baseline = static_cast<float>(size.glyphSize);
    const float originX = cw * cell.x;
    const float originY = chh * cell.y;
    quads.glyph = Corners{left + originX, (baseline + top) + originY, right + originX, (baseline + bottom) + originY};
    quads.glyphTexels = Corners{
        static_cast<float>(rectLeft(shape.textureRect)) - GLYPH_PADDING,
        static_cast<float>(rectTop(shape.textureRect)) - GLYPH_PADDING,
        static_cast<float>(rectLeft(shape.textureRect) + rectWidth(shape.textureRect)) + GLYPH_PADDING,
        static_cast<float>(rectTop(shape.textureRect) + rectHeight(shape.textureRect)) + GLYPH_PADDING,
    };
    return quads;
}

void CellBatch::buildQuads(const Cell &cell)
{
    if (tileset || isConsoleCell(cell)) {
        buildCellQuads(cell);
        return;
    }
    const CellQuads quads = quadsOf(cell);
    // Over the black of the cleared target an opaque black background changes
    // a pixel only where something painted earlier in the frame lies under it.
    if (rectsOverlap(quads.background, visible) && (everyBackground || painted.touches(quads.background))) {
        const Corners whiteTexel{WHITE_TEXEL, WHITE_TEXEL, WHITE_TEXEL, WHITE_TEXEL};
        queueQuad(*quads.texture, quads.background, whiteTexel, OPAQUE_BLACK);
    }
    if (!quads.hasGlyph || !rectsOverlap(quads.glyph, visible))
        return;
    queueQuad(*quads.texture, quads.glyph, quads.glyphTexels, quads.color);
    painted.mark(quads.glyph);
}

CellBatch::Look CellBatch::lookOf(const Cell &cell)
{
    if (isConsoleCell(cell))
        return Look{static_cast<char32_t>(cell.look & CODE_POINT_MASK), colorOfPacked(cell.foreground),
                    colorOfPacked(cell.background)};
    return Look{characterCode(static_cast<char>(cell.look >> LOOK_CHARACTER_SHIFT)),
                colorOfIndex(cell.look & LOOK_COLOR_MASK), OPAQUE_BLACK};
}

const sf::Texture &CellBatch::cellTexture() const { return tileset ? tileset->texture() : *currentSize.texture; }

CellBatch::Corners CellBatch::boxOf(const Cell &cell)
{
    const CellSize &size = sizeFor(cell.scale);
    return consoleCellBoxOf(cell.x, cell.y, size.width, size.height);
}

void CellBatch::buildCellQuads(const Cell &cell)
{
    const Look look = lookOf(cell);
    const Corners box = boxOf(cell);
    if (look.background.a != 0)
        queueBackground(box, look.background);
    if (!showsNoGlyph(look.code))
        queueGlyph(box, look.code, look.foreground);
}

void CellBatch::queueBackground(const Corners &box, const sf::Color &color)
{
    if (!rectsOverlap(box, visible))
        return;
    // Opaque black over the black of the cleared target, as a character
    // cell's, is needed only over something painted before it.
    const bool black = color == OPAQUE_BLACK;
    if (black && !everyBackground && !painted.touches(box))
        return;
    queueShape(box, color);
    if (!black)
        painted.mark(box);
}

void CellBatch::queueShape(const Corners &area, const sf::Color &color)
{
    const Corners white =
        tileset ? tileset->whiteTexels() : Corners{WHITE_TEXEL, WHITE_TEXEL, WHITE_TEXEL, WHITE_TEXEL};
    queueQuad(cellTexture(), area, white, color);
}

void CellBatch::queueHollowBox(const Corners &box, const sf::Color &color)
{
    Corners sides[4];
    TileSheet::hollowBoxOf(box, sides);
    for (const Corners &side : sides)
        queueShape(side, color);
}

void CellBatch::queueGlyph(const Corners &box, char32_t code, const sf::Color &color)
{
    if (tileset) {
        if (!rectsOverlap(box, visible))
            return;
        Corners texels{};
        if (tileset->tileOf(code, texels))
            queueQuad(tileset->texture(), box, texels, color);
        else
            queueHollowBox(box, color);
        painted.mark(box);
        return;
    }
    BoxPieces pieces;
    if (boxPiecesOf(code, box, pieces)) {
        if (!rectsOverlap(box, visible))
            return;
        sf::Color shade = color;
        shade.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(color.a) * pieces.opacity));
        for (int i = 0; i < pieces.count; ++i)
            queueShape(pieces.rects[i], shade);
        painted.mark(box);
        return;
    }
    Corners quad{}, texels{};
    fontGlyphQuad(box, code, quad, texels);
    if (!rectsOverlap(quad, visible))
        return;
    queueQuad(*currentSize.texture, quad, texels, color);
    painted.mark(quad);
}

void CellBatch::fontGlyphQuad(const Corners &box, char32_t code, Corners &quad, Corners &texels)
{
    // Centred across by its advance, and down so that a capital letter sits
    // in the middle of the cell, on whole pixels: the font's own sharp edges.
    using namespace sfml;
    const unsigned size = currentSize.glyphSize;
    const sf::Glyph &shape = atlas.glyphOf(code, size);
    const float originX = std::round(box.left + (box.right - box.left - shape.advance) / 2);
    const float baseline = std::round(box.top + (box.bottom - box.top + atlas.capitalHeight(size)) / 2);
    quad = Corners{originX + rectLeft(shape.bounds) - GLYPH_PADDING, baseline + rectTop(shape.bounds) - GLYPH_PADDING,
                   originX + rectLeft(shape.bounds) + rectWidth(shape.bounds) + GLYPH_PADDING,
                   baseline + rectTop(shape.bounds) + rectHeight(shape.bounds) + GLYPH_PADDING};
    texels = Corners{
        static_cast<float>(rectLeft(shape.textureRect)) - GLYPH_PADDING,
        static_cast<float>(rectTop(shape.textureRect)) - GLYPH_PADDING,
        static_cast<float>(rectLeft(shape.textureRect) + rectWidth(shape.textureRect)) + GLYPH_PADDING,
        static_cast<float>(rectTop(shape.textureRect) + rectHeight(shape.textureRect)) + GLYPH_PADDING,
    };
}

PixelRect CellBatch::reachOf(const Cell &cell)
{
    if (tileset || isConsoleCell(cell)) {
        const Corners box = boxOf(cell);
        const Look look = lookOf(cell);
        BoxPieces pieces;
        if (tileset || showsNoGlyph(look.code) || boxPiecesOf(look.code, box, pieces))
            return box;
        Corners quad{}, texels{};
        fontGlyphQuad(box, look.code, quad, texels);
        return Corners{std::min(box.left, quad.left), std::min(box.top, quad.top), std::max(box.right, quad.right),
                       std::max(box.bottom, quad.bottom)};
    }
    const CellQuads quads = quadsOf(cell);
    if (!quads.hasGlyph)
        return quads.background;
    return Corners{std::min(quads.background.left, quads.glyph.left), std::min(quads.background.top, quads.glyph.top),
                   std::max(quads.background.right, quads.glyph.right),
                   std::max(quads.background.bottom, quads.glyph.bottom)};
}

void CellBatch::prepareArea(const sf::RenderTarget &target, const PixelRect &area)
{
    noteVisibleArea(target);
    painted.reset(visible);
    vertices.clear();
    batches.clear();
    for (const Cell &cell : queued) {
        const CellSize &size = sizeFor(cell.scale);
        if (mayReach(area, cell.x, cell.y, size.width, size.height))
            buildQuads(cell);
    }
}

void CellBatch::drawPrepared(sf::RenderTarget &target)
{
    target.clear(OPAQUE_BLACK);
    drawBatches(target);
}

void CellBatch::queueQuad(const sf::Texture &texture, const Corners &area, const Corners &texels,
                          const sf::Color &color)
{
    if (batches.empty() || batches.back().texture != &texture)
        batches.push_back(Batch{&texture, vertices.size(), 0});
    const sf::Vector2f topLeft(area.left, area.top), topRight(area.right, area.top);
    const sf::Vector2f bottomLeft(area.left, area.bottom), bottomRight(area.right, area.bottom);
    const sf::Vector2f texTopLeft(texels.left, texels.top), texTopRight(texels.right, texels.top);
    const sf::Vector2f texBottomLeft(texels.left, texels.bottom), texBottomRight(texels.right, texels.bottom);
    // Two triangles in a text drawable's order: top-left, top-right, bottom-left;
    // bottom-left, top-right, bottom-right.
    vertices.push_back(sf::Vertex{topLeft, color, texTopLeft});
    vertices.push_back(sf::Vertex{topRight, color, texTopRight});
    vertices.push_back(sf::Vertex{bottomLeft, color, texBottomLeft});
    vertices.push_back(sf::Vertex{bottomLeft, color, texBottomLeft});
    vertices.push_back(sf::Vertex{topRight, color, texTopRight});
    vertices.push_back(sf::Vertex{bottomRight, color, texBottomRight});
    batches.back().count += 6;
}

void CellBatch::flush(sf::RenderTarget &target)
{
    clearOnce(target);
    for (; builtCells < queued.size(); ++builtCells)
        buildQuads(queued[builtCells]);
    drawBatches(target);
}

void CellBatch::drawBatches(sf::RenderTarget &target)
{
    for (const Batch &batch : batches) {
        sf::RenderStates states;
        states.texture = batch.texture;
        target.draw(vertices.data() + batch.first, batch.count, sfml::TRIANGLES, states);
        ++drawCalls;
    }
    vertices.clear();
    batches.clear();
}

bool CellBatch::hasDrawn() const { return cleared; }

void CellBatch::noteForeignDrawing()
{
    painted.markEverything();
    visibleAreaCurrent = false;
}

void CellBatch::setDrawEveryBackground(bool every) { everyBackground = every; }

std::vector<Cell> &CellBatch::cells() { return queued; }

int CellBatch::drawCallCount() const { return drawCalls; }

void CellBatch::beginFrame()
{
    queued.clear();
    builtCells = 0;
    vertices.clear();
    batches.clear();
    drawCalls = 0;
    cleared = false;
    visibleAreaCurrent = false;
    // The font may be loaded again before the next frame, and its pages with it.
    currentSize = CellSize{};
}

} // namespace kv
