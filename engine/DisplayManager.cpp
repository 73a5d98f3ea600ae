#include "DisplayManager.h"

#include "Platform.h"
#include "SfmlCompat.h"
#include "WorldManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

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

sf::Color toSfmlColor(kv::Color color)
{
    switch (color) {
    case kv::Color::Black: return sf::Color(0, 0, 0, 255);
    case kv::Color::Red: return sf::Color(255, 0, 0, 255);
    case kv::Color::Green: return sf::Color(0, 255, 0, 255);
    case kv::Color::Yellow: return sf::Color(255, 255, 0, 255);
    case kv::Color::Blue: return sf::Color(0, 0, 255, 255);
    case kv::Color::Magenta: return sf::Color(255, 0, 255, 255);
    case kv::Color::Cyan: return sf::Color(0, 255, 255, 255);
    default: return sf::Color(255, 255, 255, 255);
    }
}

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
    vertices.clear();
    batches.clear();
    Manager::stop();
}

int DisplayManager::drawChar(kv::Vector position, char ch, kv::Color color)
{
    if (!window)
        return -1;
    const kv::Box view = kv::WorldManager::instance().getView();
    const float gx = position.x - std::trunc(view.corner.x);
    const float gy = position.y - std::trunc(view.corner.y);
    const float cw = getCellWidth();
    const float chh = getCellHeight();
    if (batching)
        queueCell(gx, gy, cw, chh, ch, toSfmlColor(color));
    else
        drawCellDirectly(gx, gy, cw, chh, ch, toSfmlColor(color));
    return 0;
}

void DisplayManager::drawCellDirectly(float gx, float gy, float cw, float chh, char ch, const sf::Color &color)
{
    if (!background) {
        background = std::make_unique<sf::RectangleShape>();
        glyph = kv::sfml::createText(font);
    }
    background->setSize(sf::Vector2f(cw, chh));
    background->setFillColor(sf::Color(0, 0, 0, 255));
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

void DisplayManager::queueCell(float gx, float gy, float cw, float chh, char ch, const sf::Color &color)
{
    const unsigned size = glyphSize(cw, chh);
    const sf::Texture &texture = font.getTexture(size);

    const float backgroundLeft = cw * gx - cw / 10;
    const float backgroundTop = chh * gy + chh / 5;
    const Corners background{backgroundLeft, backgroundTop, backgroundLeft + cw, backgroundTop + chh};
    const Corners whiteTexel{WHITE_TEXEL, WHITE_TEXEL, WHITE_TEXEL, WHITE_TEXEL};
    queueQuad(texture, background, whiteTexel, sf::Color(0, 0, 0, 255));

    const std::uint32_t code = characterCode(ch);
    if (hasNoQuad(code))
        return;
    // The glyph's corners as a text drawable at (cw × gx, ch × gy) computes
    // them: its baseline lies one character size below its position.
    using namespace kv::sfml;
    const sf::Glyph &shape = font.getGlyph(code, size, true);
    const float left = rectLeft(shape.bounds) - GLYPH_PADDING;
    const float top = rectTop(shape.bounds) - GLYPH_PADDING;
    const float right = rectLeft(shape.bounds) + rectWidth(shape.bounds) + GLYPH_PADDING;
    const float bottom = rectTop(shape.bounds) + rectHeight(shape.bounds) + GLYPH_PADDING;
    const float baseline = static_cast<float>(size);
    const float originX = cw * gx;
    const float originY = chh * gy;
    const Corners glyphArea{left + originX, (baseline + top) + originY, right + originX, (baseline + bottom) + originY};
    const Corners glyphTexels{
        static_cast<float>(rectLeft(shape.textureRect)) - GLYPH_PADDING,
        static_cast<float>(rectTop(shape.textureRect)) - GLYPH_PADDING,
        static_cast<float>(rectLeft(shape.textureRect) + rectWidth(shape.textureRect)) + GLYPH_PADDING,
        static_cast<float>(rectTop(shape.textureRect) + rectHeight(shape.textureRect)) + GLYPH_PADDING,
    };
    queueQuad(texture, glyphArea, glyphTexels, color);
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
    flush();
    window->display();
    window->clear(sf::Color(0, 0, 0, 255));
    lastFrameDrawCalls = drawCalls;
    drawCalls = 0;
}

sf::RenderWindow *DisplayManager::getWindow() const { return window.get(); }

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
