// A page that draws known cells from a tileset, for the browser test to read
// back against the tileset's own tiles: character cells at scale 1 and 2,
// console cells with 24-bit colours, and a code point the tileset lacks. The
// query's tileset=NAME names another file, for the page to refuse.

#include "Console.h"
#include "DisplayManager.h"
#include "LogManager.h"
#include "Pointer.h"
#include "Settings.h"

#include <emscripten.h>

#include <string>

namespace {

constexpr int FRAME_MS = 50;

std::string tilesetAsked()
{
    const std::string named = emscripten_run_script_string("new URLSearchParams(location.search).get('tileset') || ''");
    return named.empty() ? "kv-test-tiles.png" : named;
}

void drawCells(kv::DisplayManager &display)
{
    display.setCellScale(1.0f);
    display.drawChar(kv::Vector(2, 4), 'A', kv::Color::Red);
    display.drawChar(kv::Vector(3, 4), '@', kv::Color::Green);
    display.drawChar(kv::Vector(4, 4), '#', kv::Color::White);
    display.drawCell(kv::Vector(2, 6), kv::ConsoleCell{U'\u263a', kv::Rgb(255, 200, 0), kv::Rgb(20, 40, 160)});
    display.drawCell(kv::Vector(3, 6), kv::ConsoleCell{U'\u2591', kv::Rgb(255, 255, 255), kv::Rgb(90, 0, 0)});
    display.drawCell(kv::Vector(4, 6), kv::ConsoleCell{U'\U0001F600', kv::Rgb(0, 255, 255), kv::Rgb::none()});
    // Twice the tile's size: every tile pixel a square of four.
    display.setCellScale(2.0f);
    display.drawChar(kv::Vector(3, 5), 'K', kv::Color::Yellow);
}

} // namespace

int main()
{
    // The page reads the log as it grows: every line is written through.
    kv::LogManager::instance().setAutoFlush(true);
    if (kv::LogManager::instance().start() != 0)
        return 1;
    kv::Settings settings;
    settings.tilesetFile = tilesetAsked();
    kv::DisplayManager &display = kv::DisplayManager::instance();
    display.useSettings(settings);
    if (display.start() != 0)
        return 1;
    // The pointer counts cells as they are drawn: a tile's size, not the font's.
    const kv::Vector size = display.getCellSize(1.0f);
    const kv::Vector cell = kv::Pointer::at(kv::Vector(20.5f, 70.5f)).cell;
    kv::LogManager::instance().log("Cells of %g x %g pixels: the pointer at (20.5, 70.5) is in cell (%g, %g).\n",
                                   size.x, size.y, cell.x, cell.y);
    for (;;) {
        drawCells(display);
        display.present();
        emscripten_sleep(FRAME_MS);
    }
}
