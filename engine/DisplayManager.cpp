#include "DisplayManager.h"

#include "Platform.h"
#include "SfmlCompat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int COLUMNS = 320;
constexpr int ROWS = 96;
constexpr float GRID_PIXEL_WIDTH = 2048.0f;
constexpr float GRID_PIXEL_HEIGHT = 1536.0f;
constexpr unsigned WINDOW_WIDTH = 700;
constexpr unsigned WINDOW_HEIGHT = 1536;
constexpr unsigned BITS_PER_PIXEL = 32;
const char *const WINDOW_TITLE = "SFML - Hello, World!";
const char *const FONT_FILE = "kv-font.ttf";
// A desktop with this much room beyond the window, for a title bar, panels and
// borders, shows the window at its full size.
constexpr unsigned ROOM_FOR_TITLE_BAR_AND_PANELS = 64;
constexpr unsigned ROOM_FOR_BORDERS = 16;
// A smaller desktop gets a window scaled down to this share of it: what title
// bars and panels take varies, and a little more room costs little.
constexpr float SHARE_OF_SMALL_DESKTOP = 0.9f;

// Every font page keeps a small block of opaque white pixels at its corner;
// sampling its middle (texel 1, 1) lets a plain black background share the
// glyphs' texture, so a frame needs one draw call per texture, not two per cell.
constexpr float WHITE_TEXEL = 1.0f;
// Glyph quads are cut one pixel wider than the glyph on every side.
constexpr float GLYPH_PADDING = 1.0f;

const sf::Color OPAQUE_BLACK(0, 0, 0, 255);

constexpr std::uint32_t WHITE_INDEX = 7;

/// The colour's index in the table, any value outside it counting as white.
std::uint32_t colorIndex(kv::Color color)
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

sf::Color toSfmlColor(kv::Color color) { return colorOfIndex(colorIndex(color)); }

constexpr int LOOK_CHARACTER_SHIFT = 8;
constexpr std::uint32_t LOOK_COLOR_MASK = 0xff;

std::uint32_t lookOf(char ch, kv::Color color)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(ch)) << LOOK_CHARACTER_SHIFT | colorIndex(color);
}

// How far, in glyph sizes, a glyph may reach beyond its cell. Real glyphs stay
// within about one; cells farther than this outside the window are not queued.
constexpr float GLYPH_REACH = 2.0f;

// Far beyond any cell the game draws; it only keeps the conversion defined.
constexpr float LARGEST_GLYPH_SIZE = 4096.0f;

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

/// Where the picture lies in a window of the given size, in fractions of the
/// window: as large as fits at its own aspect ratio, and centred.
sf::FloatRect letterbox(sf::Vector2u windowSize)
{
    if (windowSize.x == 0 || windowSize.y == 0)
        return kv::sfml::makeRect(0.0f, 0.0f, 1.0f, 1.0f);
    const float windowWidth = static_cast<float>(windowSize.x);
    const float windowHeight = static_cast<float>(windowSize.y);
    const float scale = std::min(windowWidth / WINDOW_WIDTH, windowHeight / WINDOW_HEIGHT);
    const float width = WINDOW_WIDTH * scale / windowWidth;
    const float height = WINDOW_HEIGHT * scale / windowHeight;
    return kv::sfml::makeRect((1.0f - width) / 2, (1.0f - height) / 2, width, height);
}

unsigned scaledLength(unsigned length, float scale)
{
    return std::max(1u, static_cast<unsigned>(std::lround(static_cast<float>(length) * scale)));
}

/// Characters a text drawable lays out without a glyph quad.
bool hasNoQuad(std::uint32_t code) { return code == ' ' || code == '\t' || code == '\n' || code == '\r'; }

/// One axis of a window pixel carried into the view: the pixel's offset into
/// the area the view fills, scaled from that area's size to the view's.
float intoView(int pixel, int areaStart, int areaLength, float viewStart, float viewLength)
{
    if (areaLength <= 0)
        return static_cast<float>(pixel);
    return viewStart + static_cast<float>(pixel - areaStart) * viewLength / static_cast<float>(areaLength);
}

/// The pointer's place in the picture's own 700 × 1536 pixels, whatever the
/// window's real size. Worked out from the view's rectangle rather than its
/// inverse transform, whose rounding would move the pointer of a full-size
/// window by a fraction of a pixel.
kv::Vector pointerInPicture(const sf::RenderWindow &window, int x, int y)
{
    const sf::View &view = window.getView();
    const sf::IntRect area = window.getViewport(view);
    const sf::Vector2f corner = view.getCenter() - view.getSize() / 2.0f;
    return kv::Vector(intoView(x, kv::sfml::rectLeft(area), kv::sfml::rectWidth(area), corner.x, view.getSize().x),
                      intoView(y, kv::sfml::rectTop(area), kv::sfml::rectHeight(area), corner.y, view.getSize().y));
}

} // namespace

DisplayManager &DisplayManager::instance()
{
    static DisplayManager manager;
    return manager;
}

DisplayManager::DisplayManager() = default;

DisplayManager::~DisplayManager()
{
    // The drawables refer to the font, so they go before it.
    glyph.reset();
    background.reset();
    window.reset();
}

int DisplayManager::start()
{
    if (window)
        return 0;
    // Without a display SFML 2.5 aborts the process inside window creation.
    if (kv::windowSystemAvailable())
        openWindow();
    if (!window || !window->isOpen()) {
        window.reset();
        std::fputs("Error! Unable to allocate renderwindow\n", stdout);
        std::fflush(stdout);
        return -1;
    }
    fitViewToWindow();
    kv::keepGraphicsDriverLoaded();
    window->setMouseCursorVisible(false);
    window->setVerticalSyncEnabled(true);
    if (!kv::sfml::openFont(font, FONT_FILE)) {
        std::printf("Error! Unable to load font '%s'.\n", FONT_FILE);
        std::fflush(stdout);
        return -1;
    }
    return Manager::start();
}

void DisplayManager::openWindow()
{
    const sf::Vector2u desktop = kv::sfml::desktopSize();
    const sf::Vector2u size = windowSizeFor(desktop);
    window = kv::sfml::createWindow(size.x, size.y, BITS_PER_PIXEL, WINDOW_TITLE);
}

sf::Vector2u DisplayManager::windowSizeFor(sf::Vector2u desktop)
{
    const sf::Vector2u full(WINDOW_WIDTH, WINDOW_HEIGHT);
    // A desktop SFML could not measure gives no reason to shrink.
    if (desktop.x == 0 || desktop.y == 0)
        return full;
    if (desktop.x >= WINDOW_WIDTH + ROOM_FOR_BORDERS && desktop.y >= WINDOW_HEIGHT + ROOM_FOR_TITLE_BAR_AND_PANELS)
        return full;
    const float fit =
        std::min(static_cast<float>(desktop.x) / WINDOW_WIDTH, static_cast<float>(desktop.y) / WINDOW_HEIGHT);
    const float scale = std::min(1.0f, SHARE_OF_SMALL_DESKTOP * fit);
    return sf::Vector2u(scaledLength(WINDOW_WIDTH, scale), scaledLength(WINDOW_HEIGHT, scale));
}

void DisplayManager::fitViewToWindow()
{
    if (!window)
        return;
    // Everything is drawn in the full window's pixels; the view scales them to
    // whatever size the window really has.
    const sf::Vector2f size(static_cast<float>(WINDOW_WIDTH), static_cast<float>(WINDOW_HEIGHT));
    sf::View view(size / 2.0f, size);
    view.setViewport(letterbox(window->getSize()));
    window->setView(view);
}

void DisplayManager::stop()
{
    if (window)
        window->close();
    window.reset();
    closeFrame();
    shown.clear();
    shownOnScreen = false;
    exposureWatch = ExposureWatch::NotAsked;
    Manager::stop();
}

int DisplayManager::drawChar(kv::Vector position, char ch, kv::Color color)
{
    if (!window)
        return -1;
    const float gx = position.x - viewColumn;
    const float gy = position.y - viewRow;
    const float cw = getCellWidth();
    const float chh = getCellHeight();
    if (!canBeSeen(gx, gy, cw, chh))
        return 0;
    if (batching)
        queued.push_back(Cell{gx, gy, cellScale, lookOf(ch, color)});
    else
        drawCellDirectly(gx, gy, cw, chh, ch, toSfmlColor(color));
    return 0;
}

bool DisplayManager::canBeSeen(float gx, float gy, float cw, float chh)
{
    noteVisibleArea();
    const float left = cw * gx;
    const float top = chh * gy;
    const float reach = GLYPH_REACH * 2.0f * std::min(cw, chh) + GLYPH_PADDING;
    // Written so that NaN positions and sizes count as unseen.
    return left - reach < visible.right && left + cw + reach > visible.left && top - reach < visible.bottom
           && top + chh + reach > visible.top;
}

void DisplayManager::noteVisibleArea()
{
    if (visibleAreaCurrent)
        return;
    visibleAreaCurrent = true;
    // The window's view may be moved, zoomed or turned: its corners, mapped
    // back from the screen, bound what can be seen.
    const sf::Transform &toWorld = window->getView().getInverseTransform();
    const sf::Vector2f corners[] = {
        toWorld.transformPoint(sf::Vector2f(-1, -1)), toWorld.transformPoint(sf::Vector2f(1, -1)),
        toWorld.transformPoint(sf::Vector2f(-1, 1)), toWorld.transformPoint(sf::Vector2f(1, 1))};
    visible = Corners{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const sf::Vector2f &corner : corners) {
        visible.left = std::min(visible.left, corner.x);
        visible.top = std::min(visible.top, corner.y);
        visible.right = std::max(visible.right, corner.x);
        visible.bottom = std::max(visible.bottom, corner.y);
    }
}

void DisplayManager::clearBackBufferOnce()
{
    if (backBufferCleared)
        return;
    backBufferCleared = true;
    window->clear(OPAQUE_BLACK);
    noteVisibleArea();
    painted.reset(visible);
}

void DisplayManager::drawCellDirectly(float gx, float gy, float cw, float chh, char ch, const sf::Color &color)
{
    clearBackBufferOnce();
    backBufferTouched = true;
    painted.markEverything();
    if (!background) {
        background = std::make_unique<sf::RectangleShape>();
        glyph = kv::sfml::createText(font);
    }
    background->setSize(sf::Vector2f(cw, chh));
    background->setFillColor(OPAQUE_BLACK);
    background->setPosition(sf::Vector2f(cw * gx - cw / 10, chh * gy + chh / 5));
    window->draw(*background);

    glyph->setString(sf::String(std::string(1, ch)));
    glyph->setStyle(sf::Text::Bold);
    glyph->setCharacterSize(glyphSize(cw, chh));
    glyph->setFillColor(color);
    glyph->setPosition(sf::Vector2f(cw * gx, chh * gy));
    window->draw(*glyph);
    drawCalls += 2;
}

const DisplayManager::CellSize &DisplayManager::sizeFor(float scale)
{
    if (scale != currentSize.scale) {
        currentSize.scale = scale;
        currentSize.width = scale * GRID_PIXEL_WIDTH / static_cast<float>(COLUMNS);
        currentSize.height = scale * GRID_PIXEL_HEIGHT / static_cast<float>(ROWS);
        currentSize.glyphSize = glyphSize(currentSize.width, currentSize.height);
        currentSize.texture = &font.getTexture(currentSize.glyphSize);
    }
    return currentSize;
}

void DisplayManager::buildQuads(const Cell &cell)
{
    const CellSize &size = sizeFor(cell.scale);
    const sf::Texture &texture = *size.texture;
    const float cw = size.width;
    const float chh = size.height;
    const sf::Color color = colorOfIndex(cell.look & LOOK_COLOR_MASK);
    const char ch = static_cast<char>(cell.look >> LOOK_CHARACTER_SHIFT);

    const float backgroundLeft = cw * cell.x - cw / 10;
    const float backgroundTop = chh * cell.y + chh / 5;
    const Corners background{backgroundLeft, backgroundTop, backgroundLeft + cw, backgroundTop + chh};
    // Over the black of the cleared window an opaque black background changes
    // a pixel only where something painted earlier in the frame lies under it.
    if (rectsOverlap(background, visible) && (fullRedraw || painted.touches(background))) {
        const Corners whiteTexel{WHITE_TEXEL, WHITE_TEXEL, WHITE_TEXEL, WHITE_TEXEL};
        queueQuad(texture, background, whiteTexel, OPAQUE_BLACK);
    }

    const std::uint32_t code = characterCode(ch);
    if (hasNoQuad(code))
        return;
    // The glyph's corners as a text drawable at (cw × gx, ch × gy) computes
    // them: its baseline lies one character size below its position.
    using namespace kv::sfml;
    const sf::Glyph &shape = font.getGlyph(code, size.glyphSize, true);
    const float left = rectLeft(shape.bounds) - GLYPH_PADDING;
    const float top = rectTop(shape.bounds) - GLYPH_PADDING;
    const float right = rectLeft(shape.bounds) + rectWidth(shape.bounds) + GLYPH_PADDING;
    const float bottom = rectTop(shape.bounds) + rectHeight(shape.bounds) + GLYPH_PADDING;
    const float baseline = static_cast<float>(size.glyphSize);
    const float originX = cw * cell.x;
    const float originY = chh * cell.y;
    const Corners glyphArea{left + originX, (baseline + top) + originY, right + originX, (baseline + bottom) + originY};
    if (!rectsOverlap(glyphArea, visible))
        return;
    const Corners glyphTexels{
        static_cast<float>(rectLeft(shape.textureRect)) - GLYPH_PADDING,
        static_cast<float>(rectTop(shape.textureRect)) - GLYPH_PADDING,
        static_cast<float>(rectLeft(shape.textureRect) + rectWidth(shape.textureRect)) + GLYPH_PADDING,
        static_cast<float>(rectTop(shape.textureRect) + rectHeight(shape.textureRect)) + GLYPH_PADDING,
    };
    queueQuad(texture, glyphArea, glyphTexels, color);
    painted.mark(glyphArea);
}

void DisplayManager::queueQuad(const sf::Texture &texture, const Corners &area, const Corners &texels,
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

void DisplayManager::drawText(kv::Vector position, const std::string &text, kv::Color color)
{
    const float first = position.x - static_cast<float>(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
        drawChar(kv::Vector(first + static_cast<float>(i), position.y), text[i], color);
}

void DisplayManager::flush()
{
    if (!window)
        return;
    clearBackBufferOnce();
    for (; builtCells < queued.size(); ++builtCells)
        buildQuads(queued[builtCells]);
    drawBatches();
}

void DisplayManager::drawBatches()
{
    for (const Batch &batch : batches) {
        sf::RenderStates states;
        states.texture = batch.texture;
        window->draw(vertices.data() + batch.first, batch.count, kv::sfml::TRIANGLES, states);
        ++drawCalls;
    }
    vertices.clear();
    batches.clear();
}

void DisplayManager::present()
{
    if (!window)
        return;
    noteExposure();
    lastFrameDrawn = mustRedraw();
    if (lastFrameDrawn) {
        flush();
        window->display();
        shown.swap(queued);
        // Only a frame made of queued cells alone is known by its cells.
        shownOnScreen = !backBufferTouched;
    }
    lastFrameDrawCalls = lastFrameDrawn ? drawCalls : 0;
    closeFrame();
}

bool DisplayManager::mustRedraw() const
{
    if (fullRedraw || backBufferTouched || !shownOnScreen || queued.size() != shown.size())
        return true;
    // memcmp must not be handed the null data of two empty frames.
    return !queued.empty() && std::memcmp(queued.data(), shown.data(), queued.size() * sizeof(Cell)) != 0;
}

void DisplayManager::noteExposure()
{
    // The window system may drop what an uncovered part of the window showed;
    // only a new frame paints it again.
    const unsigned long handle = kv::sfml::nativeHandle(*window);
    if (exposureWatch == ExposureWatch::NotAsked) {
        exposureWatch = kv::watchExposure(handle) ? ExposureWatch::Watching : ExposureWatch::Blind;
        shownOnScreen = false;
    }
    if (exposureWatch == ExposureWatch::Blind || kv::takeExposure(handle))
        shownOnScreen = false;
}

void DisplayManager::closeFrame()
{
    queued.clear();
    builtCells = 0;
    vertices.clear();
    batches.clear();
    drawCalls = 0;
    backBufferCleared = false;
    backBufferTouched = false;
    visibleAreaCurrent = false;
    // The font may be loaded again before the next frame, and its pages with it.
    currentSize = CellSize{};
}

sf::RenderWindow *DisplayManager::getWindow()
{
    if (!window)
        return nullptr;
    flush();
    // Whatever the caller draws is unknown here: later backgrounds must cover
    // it, and this frame and the next are drawn and shown in full.
    backBufferTouched = true;
    painted.markEverything();
    visibleAreaCurrent = false;
    return window.get();
}

bool DisplayManager::pollEvent(kv::sfml::WindowEvent &event)
{
    if (!window || !kv::sfml::pollEvent(*window, event))
        return false;
    if (event.losesPicture)
        shownOnScreen = false;
    return true;
}

void DisplayManager::setViewCorner(kv::Vector corner)
{
    viewColumn = std::trunc(corner.x);
    viewRow = std::trunc(corner.y);
}

void DisplayManager::setCellScale(float scale) { cellScale = scale; }
float DisplayManager::getCellScale() const { return cellScale; }

int DisplayManager::getColumns() const { return COLUMNS; }
int DisplayManager::getRows() const { return ROWS; }
float DisplayManager::getGridPixelWidth() const { return GRID_PIXEL_WIDTH; }
float DisplayManager::getGridPixelHeight() const { return GRID_PIXEL_HEIGHT; }
float DisplayManager::getCellWidth() const { return cellScale * GRID_PIXEL_WIDTH / static_cast<float>(COLUMNS); }
float DisplayManager::getCellHeight() const { return cellScale * GRID_PIXEL_HEIGHT / static_cast<float>(ROWS); }

void DisplayManager::setBatching(bool value)
{
    flush();
    batching = value;
}

bool DisplayManager::isBatching() const { return batching; }

int DisplayManager::getDrawCallCount() const { return lastFrameDrawCalls; }

void DisplayManager::setFullRedraw(bool value) { fullRedraw = value; }
bool DisplayManager::isFullRedraw() const { return fullRedraw; }

bool DisplayManager::wasLastFrameDrawn() const { return lastFrameDrawn; }

int DisplayManager::getQueuedCellCount() const { return static_cast<int>(queued.size()); }

kv::Vector DisplayManager::pictureFromWindowPixel(int x, int y) const
{
    if (!window)
        return kv::Vector(static_cast<float>(x), static_cast<float>(y));
    return pointerInPicture(*window, x, y);
}
