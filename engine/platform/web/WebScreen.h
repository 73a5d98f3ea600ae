#ifndef KV_WEB_SCREEN_H
#define KV_WEB_SCREEN_H

#include "Color.h"
#include "CoverageMap.h"
#include "GlyphAtlas.h"
#include "SfmlCompat.h"
#include "TileSheet.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct GLFWwindow;

namespace kv::web {

/// A cell as the page draws it: its place in cells from the view's corner.
/// A console cell fills its place in the grid with its own colours, 0xRRGGBBAA
/// (a background of opacity 0 being none); a character cell has one of the
/// eight colours over a black background set off from its place.
struct ScreenCell {
    float x, y, scale;
    std::uint32_t code;
    Color color;
    bool console = false;
    std::uint32_t foreground = 0, background = 0;
};

/// The page's canvas: a WebGL 2 picture of the game's cells drawn as the
/// desktop draws them (a black background, then a bold glyph, in order), the
/// keys and pointer it hears as window events, and the keys held down.
class WebScreen {
public:
    static WebScreen &instance();

    /// Opens the canvas at the picture's size; false with the reason on the page.
    [[nodiscard]] bool open(unsigned pictureWidth, unsigned pictureHeight, const std::string &title);
    void close();
    [[nodiscard]] bool isOpen() const { return window != nullptr; }
    [[nodiscard]] bool loadFont(const std::string &path) { return atlas.load(path); }
    /// Draws every cell from the tileset's tiles from now on: false, with the
    /// reason in why, when the file cannot be one (the font is drawn then).
    [[nodiscard]] bool loadTileset(const std::string &path, std::string &why);
    void unloadTileset();
    [[nodiscard]] const TileSheet &tileset() const { return tiles; }

    /// Clears to black and draws the cells, each of cellWidth × cellHeight at scale 1.
    void draw(const std::vector<ScreenCell> &cells, float cellWidth, float cellHeight);

    [[nodiscard]] bool pollEvent(sfml::WindowEvent &event);
    [[nodiscard]] bool isKeyDown(int sfmlKeyCode) const;
    void setKeyRepeat(bool enabled) { keyRepeat = enabled; }
    /// A GLFW key pressed or let go by the page's own controls, heard as the keyboard's.
    void hearKey(int glfwKey, bool down);

    /// A pointer in canvas pixels carried into picture pixels.
    void toPicture(double x, double y, float &pictureX, float &pictureY) const;

private:
    WebScreen() = default;

    bool makeProgram();
    void queueCharacterCell(const ScreenCell &cell, float cellWidth, float cellHeight);
    void queueConsoleCell(const ScreenCell &cell, float cellWidth, float cellHeight);
    void queueTiledCell(const ScreenCell &cell, float cellWidth, float cellHeight);
    void queueTileShape(const PixelRect &area, std::uint32_t rgba);
    void useTexture(unsigned name, float width, float height, bool tiled);
    void askForWholeScales(bool whole);
    void queuePlain(const PixelRect &area, std::uint32_t rgba);
    void queueGlyph(const AtlasGlyph &shape, float originX, float baseline, std::uint32_t rgba);
    void uploadAtlas();
    void queueQuad(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1,
                   std::uint32_t rgba);
    void onKey(int key, int action);
    void onFocus(bool focused);
    void push(const sfml::WindowEvent &event) { events.push_back(event); }

    static void keyCallback(GLFWwindow *, int key, int scancode, int action, int mods);
    static void cursorCallback(GLFWwindow *, double x, double y);
    static void buttonCallback(GLFWwindow *, int button, int action, int mods);
    static void scrollCallback(GLFWwindow *, double x, double y);
    static void focusCallback(GLFWwindow *, int focused);

    GLFWwindow *window = nullptr;
    GlyphAtlas atlas;
    TileSheet tiles;
    unsigned program = 0, buffer = 0, texture = 0, vertexArray = 0, tileTexture = 0;
    int pictureSizeUniform = -1, textureSizeUniform = -1, tiledUniform = -1;
    unsigned width = 0, height = 0;
    std::vector<float> vertices;
    std::deque<sfml::WindowEvent> events;
    std::vector<bool> held;
    bool keyRepeat = false;
    double pointerX = 0, pointerY = 0;
};

} // namespace kv::web

#endif
