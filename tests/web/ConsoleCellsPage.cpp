// A page that draws one console of known cells, for the browser test to read
// back: 24-bit backgrounds, a half-opaque background over one of them, a frame
// of box-drawing lines, a block, a shade and a code point the font lacks.

#include "Console.h"
#include "DisplayManager.h"
#include "LogManager.h"

#include <emscripten.h>

namespace {

// Whole pixels: cells of 16 × 40 at this scale.
constexpr float CELL_SCALE = 2.5f;
constexpr int FRAME_MS = 50;

kv::Console cellsToShow()
{
    kv::Console console(8, 4);
    console.clear(kv::ConsoleCell{U' ', kv::Rgb(255, 255, 255), kv::Rgb::none()});
    // Row 0: three backgrounds, then a half-opaque white over a blue one.
    console.set(0, 0, kv::ConsoleCell{U' ', kv::Rgb(255, 255, 255), kv::Rgb(200, 40, 90)});
    console.set(1, 0, kv::ConsoleCell{U' ', kv::Rgb(255, 255, 255), kv::Rgb(10, 180, 120)});
    console.set(2, 0, kv::ConsoleCell{U' ', kv::Rgb(255, 255, 255), kv::Rgb(30, 60, 250)});
    console.set(3, 0, kv::ConsoleCell{U' ', kv::Rgb(255, 255, 255), kv::Rgb(0, 0, 200)});
    // Row 1: a frame's top: corner, line, corner, in orange over nothing.
    const kv::Rgb orange(255, 140, 0);
    console.set(0, 1, kv::ConsoleCell{U'\u250c', orange, kv::Rgb::none()});
    console.set(1, 1, kv::ConsoleCell{U'\u2500', orange, kv::Rgb::none()});
    console.set(2, 1, kv::ConsoleCell{U'\u2510', orange, kv::Rgb::none()});
    // Row 2: a full block, a medium shade over black, a code point no font here has.
    console.set(0, 2, kv::ConsoleCell{U'\u2588', kv::Rgb(120, 220, 40), kv::Rgb::none()});
    console.set(1, 2, kv::ConsoleCell{U'\u2592', kv::Rgb(255, 255, 255), kv::Rgb(0, 0, 0)});
    console.set(2, 2, kv::ConsoleCell{U'\U0001F600', kv::Rgb(255, 255, 0), kv::Rgb::none()});
    return console;
}

kv::Console halfWhite()
{
    kv::Console console(1, 1);
    console.set(0, 0, kv::ConsoleCell{U' ', kv::Rgb(255, 255, 255), kv::Rgb(255, 255, 255, 128)});
    return console;
}

} // namespace

int main()
{
    // The page reads the log as it grows: every line is written through.
    kv::LogManager::instance().setAutoFlush(true);
    if (kv::LogManager::instance().start() != 0)
        return 1;
    kv::DisplayManager &display = kv::DisplayManager::instance();
    if (display.start() != 0)
        return 1;
    display.setCellScale(CELL_SCALE);
    const kv::Console cells = cellsToShow();
    const kv::Console over = halfWhite();
    for (;;) {
        display.drawConsole(cells, kv::Vector(1, 1));
        display.drawConsole(over, kv::Vector(4, 1));
        display.present();
        emscripten_sleep(FRAME_MS);
    }
}
