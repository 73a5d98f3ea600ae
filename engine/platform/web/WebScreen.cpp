/*
 * Draws the game's cells into the page's canvas with WebGL 2 through GLFW, and turns the browser's
 * keys, pointer, wheel and focus into the engine's window events. open makes the window, the
 * shader program, the vertex layout and the glyph texture; draw then turns each frame's list of
 * ScreenCells into textured quads, all in one vertex buffer with one draw call, sampling either
 * the tileset's texture or the glyph atlas. GLFW callbacks reach the single instance, queue events
 * for pollEvent and keep the held-key table that isKeyDown answers from. close undoes open, and
 * loadTileset needs the context that open makes current.
 */
#include "WebScreen.h"

#include "BoxGlyphs.h"
#include "Cell.h"

#include "WebKeys.h"
#include "WebPage.h"
#include "WebTileset.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace kv::web {

namespace {

// Per vertex: x and y in picture pixels, u and v in texture pixels, then r, g, b and a; the
// attribute pointers in makeProgram follow this order.
constexpr int FLOATS_PER_VERTEX = 8;
// One pixel of slack around every glyph quad, on screen and in the atlas alike, so the smoothed
// edge of a glyph is not cut off.
constexpr float GLYPH_PADDING = 1.0f;
// Beyond any size the game draws: only keeps the conversion defined.
constexpr float LARGEST_GLYPH_SIZE = 4096.0f;

// Turns picture pixels into clip space with y flipped (x = 0 gives -1, x = width gives 1), and
// texture pixels into 0-to-1 coordinates by dividing by the texture's size.
const char *const VERTEX_SHADER = R"(#version 300 es
uniform vec2 pictureSize;
uniform vec2 textureSize;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texel;
layout(location = 2) in vec4 color;
out vec2 atlasPoint;
out vec4 tint;
void main() {
    gl_Position = vec4(position.x / pictureSize.x * 2.0 - 1.0, 1.0 - position.y / pictureSize.y * 2.0, 0.0, 1.0);
    atlasPoint = texel / textureSize;
    tint = color;
})";

// The glyph atlas has a single red channel used as coverage, which scales the tint's alpha; tiles
// are full RGBA and are multiplied by the tint.
const char *const FRAGMENT_SHADER = R"(#version 300 es
precision highp float;
uniform sampler2D atlas;
uniform bool tiled;
in vec2 atlasPoint;
in vec4 tint;
out vec4 pixel;
void main() {
    vec4 texel = texture(atlas, atlasPoint);
    // A tile's pixels are coloured by the cell's, as the desktop's textures are.
    pixel = tiled ? tint * texel : vec4(tint.rgb, tint.a * texel.r);
})";

/// The eight named colours as the desktop draws them; anything else is white.
std::uint32_t rgbaOf(Color color)
{
    static const std::uint32_t table[] = {0x000000ff, 0xff0000ff, 0x00ff00ff, 0xffff00ff,
                                          0x0000ffff, 0xff00ffff, 0x00ffffff, 0xffffffff};
    // Packed as red, green, blue, alpha from the top byte down, the order queueQuad unpacks; an
    // index outside 0 to 7 takes the last entry.
    const int index = static_cast<int>(color);
    return index >= 0 && index < 8 ? table[index] : table[7];
}

// Twice the cell's smaller side, truncated and capped: a 16 × 32 cell gives 32; a zero or NaN size
// gives 0.
unsigned glyphSize(float cellWidth, float cellHeight)
{
    const float size = std::trunc(2.0f * std::min(cellWidth, cellHeight));
    if (!(size > 0.0f))
        return 0;
    return static_cast<unsigned>(std::min(size, LARGEST_GLYPH_SIZE));
}

// Control codes, space and DEL draw no glyph.
bool showsNoGlyph(std::uint32_t code) { return code < 0x20 || code == ' ' || code == 0x7f; }

// Returns 0 when compiling fails, which makeProgram takes as failure.
unsigned compile(unsigned kind, const char *source)
{
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint done = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
    return done == GL_TRUE ? shader : 0;
}

} // namespace

WebScreen &WebScreen::instance()
{
    static WebScreen screen;
    return screen;
}

// Opening twice is harmless. The context must be current before makeProgram, and held must be
// sized before the key callbacks can index it.
bool WebScreen::open(unsigned pictureWidth, unsigned pictureHeight, const std::string &title)
{
    if (window)
        return true;
    if (!glfwInit()) {
        showFault("The page cannot reach the browser's window functions.");
        return false;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    window = glfwCreateWindow(static_cast<int>(pictureWidth), static_cast<int>(pictureHeight), title.c_str(), nullptr,
                              nullptr);
    if (!window) {
        showFault("This browser cannot draw the game: it offers no WebGL 2.");
        return false;
    }
    glfwMakeContextCurrent(window);
    width = pictureWidth;
    height = pictureHeight;
    if (!makeProgram()) {
        showFault("The browser's WebGL 2 refused the game's drawing program.");
        close();
        return false;
    }
    // One entry per numeric SFML key code, the codes onKey and isKeyDown index by.
    held.assign(keys::COUNT, false);
    glfwSetKeyCallback(window, keyCallback);
    glfwSetCursorPosCallback(window, cursorCallback);
    glfwSetMouseButtonCallback(window, buttonCallback);
    glfwSetScrollCallback(window, scrollCallback);
    glfwSetWindowFocusCallback(window, focusCallback);
    return true;
}

// The tileset is dropped first, while its context still exists. The GL names are reset to zero so
// that a later open makes them again, and queued events are dropped so none from the closed window
// are polled.
void WebScreen::close()
{
    if (!window)
        return;
    unloadTileset();
    glfwDestroyWindow(window);
    window = nullptr;
    program = buffer = texture = vertexArray = 0;
    events.clear();
}

// The attribute locations 0, 1 and 2 match the vertex shader's layout, at byte offsets 0, 8 and 16
// within a 32-byte vertex. The atlas sampler reads texture unit 0.
bool WebScreen::makeProgram()
{
    const unsigned vertex = compile(GL_VERTEX_SHADER, VERTEX_SHADER);
    const unsigned fragment = compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (!vertex || !fragment)
        return false;
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        return false;
    glUseProgram(program);
    pictureSizeUniform = glGetUniformLocation(program, "pictureSize");
    textureSizeUniform = glGetUniformLocation(program, "textureSize");
    tiledUniform = glGetUniformLocation(program, "tiled");
    glUniform1i(glGetUniformLocation(program, "atlas"), 0);

    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void *>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void *>(4 * sizeof(float)));

    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of one-byte texels need not be multiples of four bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The atlas texture is allocated empty; uploadAtlas fills its rows as glyphs are added.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::SIDE, GlyphAtlas::SIDE, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // Smooth, as the desktop's glyph pages are: cells lie at fractions of pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glEnable(GL_BLEND);
    // Colour is blended by the source's alpha, and alpha builds up so that the canvas's own alpha
    // stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

// Any earlier tileset is dropped first. The largest texture size this WebGL allows bounds the
// sheets readTileset accepts; a negative answer counts as 0.
bool WebScreen::loadTileset(const std::string &path, std::string &why)
{
    unloadTileset();
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (!readTileset(path, static_cast<unsigned>(std::max(largest, 0)), tiles, why))
        return false;
    glGenTextures(1, &tileTexture);
    glBindTexture(GL_TEXTURE_2D, tileTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(tiles.sheetWidth()),
                 static_cast<GLsizei>(tiles.sheetHeight()), 0, GL_RGBA, GL_UNSIGNED_BYTE, tiles.pixels().data());
    // Pixel for pixel: a tile scaled by a whole number stays crisp.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The glyph atlas is bound again so it stays the texture bound by default.
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL now holds the sheet, so its pixels in memory are no longer needed.
    tiles.dropPixels();
    askForWholeScales(true);
    return true;
}

// Does nothing when no tileset is loaded; otherwise it frees the texture and lets the page scale
// the canvas smoothly again.
void WebScreen::unloadTileset()
{
    if (!tiles.isLoaded())
        return;
    tiles.forget();
    glDeleteTextures(1, &tileTexture);
    tileTexture = 0;
    askForWholeScales(false);
}

// The resize event makes the page lay out the canvas again now, with the new flag.
void WebScreen::askForWholeScales(bool whole)
{
    // Tiles are shown at a whole number of screen pixels per picture pixel, as
    // the desktop's window shows them, and the browser scales them without smoothing.
    EM_ASM(
        {
            Module.kvWholeScales = !!$0;
            window.dispatchEvent(new Event('resize'));
        },
        whole);
}

void WebScreen::useTexture(unsigned name, float textureWidth, float textureHeight, bool tiled)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glUniform2f(textureSizeUniform, textureWidth, textureHeight);
    glUniform1i(tiledUniform, tiled ? 1 : 0);
}

// Uploads only the rows changed since the last upload, from top up to but not including bottom:
// top 64 and bottom 96 send 32 rows from byte 64 × SIDE. The atlas texture must be bound first.
void WebScreen::uploadAtlas()
{
    int top = 0, bottom = 0;
    if (!atlas.takeChangedRows(top, bottom))
        return;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, GlyphAtlas::SIDE, bottom - top, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels() + static_cast<std::size_t>(top) * GlyphAtlas::SIDE);
}

// Two triangles make six vertices of eight floats, 48 floats a quad. Channels are scaled to 0 to
// 1: a byte of 0x80 gives about 0.502.
void WebScreen::queueQuad(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1,
                          std::uint32_t rgba)
{
    const float r = static_cast<float>(rgba >> 24 & 0xff) / 255.0f;
    const float g = static_cast<float>(rgba >> 16 & 0xff) / 255.0f;
    const float b = static_cast<float>(rgba >> 8 & 0xff) / 255.0f;
    const float a = static_cast<float>(rgba & 0xff) / 255.0f;
    const float corners[6][4] = {{left, top, u0, v0},    {right, top, u1, v0}, {left, bottom, u0, v1},
                                 {left, bottom, u0, v1}, {right, top, u1, v0}, {right, bottom, u1, v1}};
    for (const auto &corner : corners)
        vertices.insert(vertices.end(), {corner[0], corner[1], corner[2], corner[3], r, g, b, a});
}

// All four corners sample the one texel at FULL_TEXEL, so the whole quad takes that texel's value
// alone.
void WebScreen::queuePlain(const PixelRect &area, std::uint32_t rgba)
{
    const float full = GlyphAtlas::FULL_TEXEL;
    queueQuad(area.left, area.top, area.right, area.bottom, full, full, full, full, rgba);
}

// The glyph's offsets are from the pen's origin and the baseline; the padding is added alike on
// screen and in the atlas, so glyph pixels map one to one.
void WebScreen::queueGlyph(const AtlasGlyph &shape, float originX, float baseline, std::uint32_t rgba)
{
    queueQuad(originX + static_cast<float>(shape.left) - GLYPH_PADDING,
              baseline + static_cast<float>(shape.top) - GLYPH_PADDING,
              originX + static_cast<float>(shape.left + shape.width) + GLYPH_PADDING,
              baseline + static_cast<float>(shape.top + shape.height) + GLYPH_PADDING,
              static_cast<float>(shape.texelX) - GLYPH_PADDING, static_cast<float>(shape.texelY) - GLYPH_PADDING,
              static_cast<float>(shape.texelX + shape.width) + GLYPH_PADDING,
              static_cast<float>(shape.texelY + shape.height) + GLYPH_PADDING, rgba);
}

// A character cell always gets a black background, even when it shows no glyph.
void WebScreen::queueCharacterCell(const ScreenCell &cell, float cellWidth, float cellHeight)
{
    const float w = cellWidth * cell.scale, h = cellHeight * cell.scale;
    queuePlain(cellBackgroundOf(cell.x, cell.y, w, h), rgbaOf(Color::Black));
    if (showsNoGlyph(cell.code))
        return;
    // The glyph's size follows the cell's scaled size, so a scaled cell gets its own glyphs from
    // the atlas.
    const unsigned size = glyphSize(w, h);
    const AtlasGlyph *shape = atlas.glyph(cell.code, size);
    if (!shape || shape->width == 0)
        return;
    // The baseline lies one character size below the cell's corner.
    queueGlyph(*shape, w * cell.x, h * cell.y + static_cast<float>(size), rgbaOf(cell.color));
}

// A background whose alpha is zero is skipped. Box-drawing codes become plain rectangles; any
// other code is drawn as a glyph from the atlas.
void WebScreen::queueConsoleCell(const ScreenCell &cell, float cellWidth, float cellHeight)
{
    const float w = cellWidth * cell.scale, h = cellHeight * cell.scale;
    const PixelRect box = consoleCellBoxOf(cell.x, cell.y, w, h);
    if ((cell.background & 0xff) != 0)
        queuePlain(box, cell.background);
    if (showsNoGlyph(cell.code))
        return;
    BoxPieces pieces;
    if (boxPiecesOf(cell.code, box, pieces)) {
        // The pieces' opacity scales the foreground's alpha: 255 at opacity 0.5 gives 128.
        const long alpha = std::lround(static_cast<float>(cell.foreground & 0xff) * pieces.opacity);
        const std::uint32_t shade = (cell.foreground & 0xffffff00u) | static_cast<std::uint32_t>(alpha);
        for (int i = 0; i < pieces.count; ++i)
            queuePlain(pieces.rects[i], shade);
        return;
    }
    // Centred across by its advance, and down so that a capital letter sits in
    // the middle of the cell, on whole pixels, as the desktop places it.
    const unsigned size = glyphSize(w, h);
    // shownCode gives the code the atlas actually draws for this one.
    const AtlasGlyph *shape = atlas.glyph(atlas.shownCode(cell.code), size);
    if (!shape || shape->width == 0)
        return;
    // Cell left 100, width 16, advance 10: the origin is round(103) = 103.
    const float originX = std::round(box.left + (box.right - box.left - shape->advance) / 2);
    // Cell top 0, height 32, capital height 20: the baseline is (32 + 20) / 2 = 26.
    const float baseline = std::round(box.top + (box.bottom - box.top + atlas.capitalHeight(size)) / 2);
    queueGlyph(*shape, originX, baseline, cell.foreground);
}

void WebScreen::queueTileShape(const PixelRect &area, std::uint32_t rgba)
{
    // A tile shape is a plain area tinted through the sheet's white texels.
    const PixelRect white = tiles.whiteTexels();
    queueQuad(area.left, area.top, area.right, area.bottom, white.left, white.top, white.right, white.bottom, rgba);
}

void WebScreen::queueTiledCell(const ScreenCell &cell, float cellWidth, float cellHeight)
{
    // Every cell, of either kind, is its place in the grid with its tile over it.
    const float w = cellWidth * cell.scale, h = cellHeight * cell.scale;
    const PixelRect box = consoleCellBoxOf(cell.x, cell.y, w, h);
    // Character cells take a black background and their colour from the named colours, as they do
    // without tiles.
    const std::uint32_t background = cell.console ? cell.background : rgbaOf(Color::Black);
    const std::uint32_t foreground = cell.console ? cell.foreground : rgbaOf(cell.color);
    if ((background & 0xff) != 0)
        queueTileShape(box, background);
    if (showsNoGlyph(cell.code))
        return;
    PixelRect texels{};
    // A code with no tile of its own is drawn as the four sides of a hollow box.
    if (tiles.tileOf(cell.code, texels)) {
        queueQuad(box.left, box.top, box.right, box.bottom, texels.left, texels.top, texels.right, texels.bottom,
                  foreground);
        return;
    }
    PixelRect sides[4];
    TileSheet::hollowBoxOf(box, sides);
    for (const PixelRect &side : sides)
        queueTileShape(side, foreground);
}

void WebScreen::draw(const std::vector<ScreenCell> &cells, float cellWidth, float cellHeight)
{
    if (!window)
        return;
    // The vertices are rebuilt from scratch every frame.
    vertices.clear();
    const bool tiled = tiles.isLoaded();
    for (const ScreenCell &cell : cells) {
        if (tiled)
            queueTiledCell(cell, cellWidth, cellHeight);
        else if (cell.console)
            queueConsoleCell(cell, cellWidth, cellHeight);
        else
            queueCharacterCell(cell, cellWidth, cellHeight);
    }
    if (tiled) {
        // The texture is chosen once for the whole frame: with a tileset every cell draws from it
        // and no atlas glyph is used.
        useTexture(tileTexture, static_cast<float>(tiles.sheetWidth()), static_cast<float>(tiles.sheetHeight()), true);
    } else {
        useTexture(texture, static_cast<float>(GlyphAtlas::SIDE), static_cast<float>(GlyphAtlas::SIDE), false);
        // After all the cells are queued, so glyphs added to the atlas this frame are uploaded
        // before the draw; useTexture has bound the atlas just before.
        uploadAtlas();
    }
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUniform2f(pictureSizeUniform, static_cast<float>(width), static_cast<float>(height));
    // The whole buffer is replaced every frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    // Vertex count is the float count divided by eight.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / FLOATS_PER_VERTEX));
    // The page counts the frames drawn, for its figures.
    EM_ASM({
        if (Module.kvFrameDrawn)
            Module.kvFrameDrawn();
    });
}

bool WebScreen::pollEvent(sfml::WindowEvent &event)
{
    // GLFW is polled only once the queue is empty, so events already queued come out first and in
    // order.
    if (events.empty())
        glfwPollEvents();
    if (events.empty())
        return false;
    event = events.front();
    events.pop_front();
    return true;
}

bool WebScreen::isKeyDown(int sfmlKeyCode) const
{
    // Before open, held is empty, so every key reads as not held.
    return sfmlKeyCode >= 0 && sfmlKeyCode < static_cast<int>(held.size()) && held[sfmlKeyCode];
}

void WebScreen::toPicture(double x, double y, float &pictureX, float &pictureY) const
{
    // GLFW reports the pointer in the canvas's own pixels, already undoing the
    // page's scaling of the canvas to fit its window.
    int canvasWidth = 0, canvasHeight = 0;
    // A canvas 1600 pixels wide showing an 800-pixel picture halves the pointer: x = 400 becomes
    // 200. A zero canvas size leaves the scale at 1.
    emscripten_get_canvas_element_size("#canvas", &canvasWidth, &canvasHeight);
    const double scaleX = canvasWidth > 0 ? static_cast<double>(width) / canvasWidth : 1.0;
    const double scaleY = canvasHeight > 0 ? static_cast<double>(height) / canvasHeight : 1.0;
    pictureX = static_cast<float>(x * scaleX);
    pictureY = static_cast<float>(y * scaleY);
}

void WebScreen::onKey(int key, int action)
{
    // Keys with no SFML code are dropped.
    const int code = keys::sfmlCodeOf(key);
    if (code < 0)
        return;
    const bool repeat = action == GLFW_REPEAT;
    // With key repeat off, repeats are dropped; with it on, a repeat is queued as one more press.
    if (repeat && !keyRepeat)
        return;
    sfml::WindowEvent event;
    event.kind = action == GLFW_RELEASE ? sfml::WindowEvent::Kind::KeyReleased : sfml::WindowEvent::Kind::KeyPressed;
    event.keyCode = code;
    // held changes before the event is queued, so a key asked about while handling its own press
    // already reads as held.
    held[code] = action != GLFW_RELEASE;
    push(event);
}

void WebScreen::hearKey(int glfwKey, bool down)
{
    // Nothing is held before the canvas opens or after it closes.
    if (window)
        onKey(glfwKey, down ? GLFW_PRESS : GLFW_RELEASE);
}

void WebScreen::onFocus(bool focused)
{
    sfml::WindowEvent event;
    if (focused) {
        // Gaining focus queues one event marked losesPicture and leaves held keys alone.
        event.losesPicture = true;
        push(event);
        return;
    }
    // A key let go while the page had no focus is never heard: every key held
    // is let go when the focus leaves.
    for (int code = 0; code < static_cast<int>(held.size()); ++code) {
        // One release event is queued for each held key, in order of key code.
        if (!held[code])
            continue;
        held[code] = false;
        event.kind = sfml::WindowEvent::Kind::KeyReleased;
        event.keyCode = code;
        push(event);
    }
}

// GLFW calls plain functions, so each callback reaches the single instance through instance().
void WebScreen::keyCallback(GLFWwindow *, int key, int, int action, int) { instance().onKey(key, action); }

void WebScreen::cursorCallback(GLFWwindow *, double x, double y)
{
    WebScreen &screen = instance();
    // Kept because the button and scroll callbacks get no position of their own.
    screen.pointerX = x;
    screen.pointerY = y;
    sfml::WindowEvent event;
    event.kind = sfml::WindowEvent::Kind::MouseMoved;
    sfml::pointerAt(event, static_cast<int>(x), static_cast<int>(y));
    screen.toPicture(x, y, event.pictureX, event.pictureY);
    screen.push(event);
}

void WebScreen::buttonCallback(GLFWwindow *, int button, int action, int)
{
    WebScreen &screen = instance();
    sfml::WindowEvent event;
    // Any action other than a press counts as a release.
    event.kind = action == GLFW_PRESS ? sfml::WindowEvent::Kind::MouseButtonPressed
                                      : sfml::WindowEvent::Kind::MouseButtonReleased;
    event.button = keys::sfmlButtonOf(button);
    sfml::pointerAt(event, static_cast<int>(screen.pointerX), static_cast<int>(screen.pointerY));
    screen.toPicture(screen.pointerX, screen.pointerY, event.pictureX, event.pictureY);
    screen.push(event);
}

void WebScreen::scrollCallback(GLFWwindow *, double, double y)
{
    WebScreen &screen = instance();
    sfml::WindowEvent event;
    event.kind = sfml::WindowEvent::Kind::MouseWheel;
    // Away from the user is positive for both.
    event.wheelDelta = static_cast<float>(y);
    sfml::pointerAt(event, static_cast<int>(screen.pointerX), static_cast<int>(screen.pointerY));
    screen.toPicture(screen.pointerX, screen.pointerY, event.pictureX, event.pictureY);
    screen.push(event);
}

void WebScreen::focusCallback(GLFWwindow *, int focused) { instance().onFocus(focused != 0); }

} // namespace kv::web
