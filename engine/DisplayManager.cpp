#include "DisplayManager.h"

#include "Platform.h"
#include "SfmlCompat.h"
#include "WorldManager.h"

#include <cmath>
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

// Every font page keeps a small block of opaque white pixels at its corner;
// sampling its middle lets a plain black background share the glyphs' texture.
const sf::Vector2f WHITE_TEXEL(1.0f, 1.0f);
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

unsigned glyphSize(float cellWidth, float cellHeight)
{
    return static_cast<unsigned>(std::trunc(2.0f * std::min(cellWidth, cellHeight)));
}

bool isWhitespace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }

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
        window = kv::sfml::createWindow(WINDOW_WIDTH, WINDOW_HEIGHT, BITS_PER_PIXEL, WINDOW_TITLE);
    if (!window || !window->isOpen()) {
        window.reset();
        std::fputs("Error! Unable to allocate renderwindow\n", stdout);
        std::fflush(stdout);
        return -1;
    }
    window->setMouseCursorVisible(false);
    window->setVerticalSyncEnabled(true);
    if (!kv::sfml::openFont(font, FONT_FILE)) {
        std::printf("Error! Unable to load font '%s'.\n", FONT_FILE);
        std::fflush(stdout);
        return -1;
    }
    return Manager::start();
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
    const sf::Glyph &shape = font.getGlyph(static_cast<unsigned char>(ch), size, true);
    const sf::Texture &texture = font.getTexture(size);

    const sf::FloatRect cell(sf::Vector2f(cw * gx - cw / 10, chh * gy + chh / 5), sf::Vector2f(cw, chh));
    queueQuad(texture, cell, sf::FloatRect(WHITE_TEXEL, sf::Vector2f(0, 0)), sf::Color(0, 0, 0, 255));
    if (isWhitespace(ch))
        return;

    // The same arithmetic, in the same order, as a text drawable at (cw × gx, ch × gy)
    // whose baseline lies one character size below it, so the pixels match exactly.
    using namespace kv::sfml;
    const float originX = cw * gx;
    const float originY = chh * gy;
    const float baseline = static_cast<float>(size);
    const float left = rectLeft(shape.bounds) - GLYPH_PADDING;
    const float top = rectTop(shape.bounds) - GLYPH_PADDING;
    const float right = rectLeft(shape.bounds) + rectWidth(shape.bounds) + GLYPH_PADDING;
    const float bottom = rectTop(shape.bounds) + rectHeight(shape.bounds) + GLYPH_PADDING;
    const float u1 = static_cast<float>(rectLeft(shape.textureRect)) - GLYPH_PADDING;
    const float v1 = static_cast<float>(rectTop(shape.textureRect)) - GLYPH_PADDING;
    const float u2 = static_cast<float>(rectLeft(shape.textureRect) + rectWidth(shape.textureRect)) + GLYPH_PADDING;
    const float v2 = static_cast<float>(rectTop(shape.textureRect) + rectHeight(shape.textureRect)) + GLYPH_PADDING;

    const float x1 = left + originX;
    const float x2 = right + originX;
    const float y1 = (baseline + top) + originY;
    const float y2 = (baseline + bottom) + originY;
    queueQuad(texture, sf::FloatRect(sf::Vector2f(x1, y1), sf::Vector2f(x2 - x1, y2 - y1)),
              sf::FloatRect(sf::Vector2f(u1, v1), sf::Vector2f(u2 - u1, v2 - v1)), color);
    // The width and height above only carry the corners: recompute them exactly.
    const std::size_t n = vertices.size();
    vertices[n - 5].position.x = x2;
    vertices[n - 2].position.x = x2;
    vertices[n - 1].position.x = x2;
    vertices[n - 4].position.y = y2;
    vertices[n - 3].position.y = y2;
    vertices[n - 1].position.y = y2;
}

void DisplayManager::queueQuad(const sf::Texture &texture, sf::FloatRect area, sf::FloatRect textureArea,
                               const sf::Color &color)
{
    using namespace kv::sfml;
    if (batches.empty() || batches.back().texture != &texture)
        batches.push_back(Batch{&texture, vertices.size(), 0});

    const float l = rectLeft(area);
    const float t = rectTop(area);
    const float r = l + rectWidth(area);
    const float b = t + rectHeight(area);
    const float u1 = rectLeft(textureArea);
    const float v1 = rectTop(textureArea);
    const float u2 = u1 + rectWidth(textureArea);
    const float v2 = v1 + rectHeight(textureArea);
    // Two triangles: top-left, top-right, bottom-left; bottom-left, top-right, bottom-right.
    vertices.push_back(sf::Vertex{sf::Vector2f(l, t), color, sf::Vector2f(u1, v1)});
    vertices.push_back(sf::Vertex{sf::Vector2f(r, t), color, sf::Vector2f(u2, v1)});
    vertices.push_back(sf::Vertex{sf::Vector2f(l, b), color, sf::Vector2f(u1, v2)});
    vertices.push_back(sf::Vertex{sf::Vector2f(l, b), color, sf::Vector2f(u1, v2)});
    vertices.push_back(sf::Vertex{sf::Vector2f(r, t), color, sf::Vector2f(u2, v1)});
    vertices.push_back(sf::Vertex{sf::Vector2f(r, b), color, sf::Vector2f(u2, v2)});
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
