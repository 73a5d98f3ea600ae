// The grid of bench/ConsoleBench.cpp drawn through libtcod's SDL2 renderer, used
// as a black box through its public API: 109 × 96 cells of 24-bit colours on
// 24-bit backgrounds, every cell changing each frame and none changing, each
// frame filled in and presented. Printed as milliseconds a frame, wall and
// process CPU, as Google Benchmark prints kv's.

#include <libtcod.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// fill indexes console->tiles as y * COLUMNS + x, so the console made in main must have exactly
// these dimensions.
constexpr int COLUMNS = 109;
constexpr int ROWS = 96;
constexpr int TILE_WIDTH = 6;
constexpr int TILE_HEIGHT = 16;
constexpr int FRAMES = 200;

constexpr int GLYPHS[] = {'A',    0xe9,   0xd1,   0xdf,   0x3a3,  0x3c0,  0x2192, 0x2191, 0x2660, 0x2665, 0x2666,
                          0x2663, 0x263a, 0x2022, 0x2500, 0x2502, 0x253c, 0x256c, 0x2550, 0x2588, 0x2584, 0x258c,
                          0x2591, 0x2593, 0xb7,   0xb1,   0x2248, 0x221a, 0xbf,   0xa3,   '@',    '#'};
// Derived from the array itself, so adding glyphs needs no other change.
constexpr int GLYPH_COUNT = static_cast<int>(sizeof GLYPHS / sizeof GLYPHS[0]);

// Keeps the low 8 bits, so colour channels wrap instead of saturating: 37 × 300 = 11100 gives
// 11100 & 0xff = 92.
unsigned char level(int value) { return static_cast<unsigned char>(value & 0xff); }

void fill(TCOD_Console *console, int frame)
{
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < COLUMNS; ++x) {
            // Adding frame shifts every cell's glyph and colours each frame. With frame held at 0,
            // fill writes identical tiles every time.
            const int i = y * COLUMNS + x + frame;
            TCOD_ConsoleTile &tile = console->tiles[y * COLUMNS + x];
            tile.ch = GLYPHS[i % GLYPH_COUNT];
            tile.fg = TCOD_ColorRGBA{level(37 * i), level(3 * x + frame), 255, 255};
            tile.bg = TCOD_ColorRGBA{level(2 * y), level(i), level(5 * x + 2 * frame), 255};
        }
}

int run(TCOD_Context *context, TCOD_Console *console, bool changing)
{
    // One frame is presented before timing starts, so the measured loop begins with the context
    // already drawing.
    fill(console, 0);
    if (TCOD_context_present(context, console, nullptr) != TCOD_E_OK)
        return -1;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int frame = 1; frame <= FRAMES; ++frame) {
        // The unchanged run still pays for fill; only the tile contents stay the same from frame
        // to frame.
        fill(console, changing ? frame : 0);
        if (TCOD_context_present(context, console, nullptr) != TCOD_E_OK)
            return -1;
    }
    // Wall time comes from the steady clock. CPU time comes from std::clock, which counts process
    // time and is turned into milliseconds with CLOCKS_PER_SEC. Both are divided by FRAMES when
    // printed.
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("libtcod SDL2 renderer, %s grid: %8.2f ms a frame, %8.2f ms CPU\n",
                changing ? "changing " : "unchanged", wall / FRAMES, cpu / FRAMES);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The font path is the first argument, or else the default file looked up in the working
    // directory.
    const char *font = argc > 1 ? argv[1] : "kv-font.ttf";
    TCOD_Tileset *tileset = TCOD_load_truetype_font_(font, TILE_WIDTH, TILE_HEIGHT);
    if (!tileset) {
        std::fprintf(stderr, "kv-tcod-bench: libtcod cannot load the font %s: %s\n", font, TCOD_get_error());
        return 1;
    }
    TCOD_ContextParams params{};
    params.tcod_version = TCOD_COMPILEDVERSION;
    params.columns = COLUMNS;
    params.rows = ROWS;
    params.renderer_type = TCOD_RENDERER_SDL2;
    params.tileset = tileset;
    // Vsync is off so that presenting is not held to the display's refresh rate, which would cap
    // the measured frame time.
    params.vsync = 0;
    params.window_title = "kv-tcod-bench";
    TCOD_Context *context = nullptr;
    if (TCOD_context_new(&params, &context) != TCOD_E_OK) {
        std::fprintf(stderr, "kv-tcod-bench: no libtcod window: %s\n", TCOD_get_error());
        TCOD_tileset_delete(tileset);
        return 1;
    }
    TCOD_Console *console = TCOD_console_new(COLUMNS, ROWS);
    // Short-circuiting means the unchanged run happens only after the changing run succeeds. A
    // null console gives 1 without running either.
    const int result = console && run(context, console, true) == 0 && run(context, console, false) == 0 ? 0 : 1;
    if (result != 0)
        std::fprintf(stderr, "kv-tcod-bench: presenting failed: %s\n", TCOD_get_error());
    TCOD_console_delete(console);
    TCOD_context_delete(context);
    TCOD_tileset_delete(tileset);
    return result;
}
