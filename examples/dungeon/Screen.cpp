// The whole screen is one console, drawn anew each frame: the rooms lit by the
// torch, the hero's panel with its health bar, and the message log.
#include "Dungeon.h"
#include "Map.h"

#include <kv/DisplayManager.h>
#include <kv/EventStep.h>
#include <kv/GameManager.h>

namespace dungeon {

// The panel also draws the log, so the whole picture is complete in the console before one
// drawConsole call puts it at the view's corner.
int Screen::draw()
{
    // Clearing first stops cells from the last frame, such as the goblin after it dies, from
    // lingering.
    cells.clear(kv::ConsoleCell{U' ', PARCHMENT, kv::Rgb(10, 10, 14)});
    drawMap(hero.getPosition());
    drawPanel();
    return kv::DisplayManager::instance().drawConsole(cells, kv::Vector(0, 0));
}

void Screen::drawMap(kv::Vector torch)
{
    // The step count divided by 4, modulo 3, cycles 0, 1, 2 and changes every four steps; at step
    // 13 it gives 0.
    const int flicker = kv::GameManager::instance().getStepCount() / 4 % 3;
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < MAP_WIDTH; ++x)
            if (isFloor(x, y))
                cells.set(x, y, kv::ConsoleCell{U'·', kv::Rgb(90, 80, 70), torchlight(torch, x, y, flicker)});
    // The order matters: walls overwrite the floors' edges, then corridors overwrite the walls
    // they cross. Corridor {23, 6, 8, 1} cuts room 0's right wall at column 23 and room 1's left
    // wall at column 30. Rooms at odd indices get double lines.
    for (std::size_t i = 0; i < std::size(ROOMS); ++i)
        cells.drawFrame(ROOMS[i], i % 2 ? kv::FrameLines::Double : kv::FrameLines::Single, STONE[i]);
    // Doorways where the corridors meet the walls.
    for (const kv::CellRect &corridor : CORRIDORS)
        for (int y = corridor.y; y < corridor.y + corridor.height; ++y)
            for (int x = corridor.x; x < corridor.x + corridor.width; ++x)
                cells.set(x, y, kv::ConsoleCell{U'░', kv::Rgb(110, 100, 90), torchlight(torch, x, y, flicker)});
    cells.set(50, 5, kv::ConsoleCell{U'$', GOLD, torchlight(torch, 50, 5, flicker)});
    // The goblin is drawn only while its health is above 0.
    if (adventure.goblinHealth > 0)
        cells.set(44, 19, kv::ConsoleCell{U'g', kv::Rgb(120, 220, 90), torchlight(torch, 44, 19, flicker)});
}

void Screen::drawPanel()
{
    // The panel spans columns 63 to 95, 33 wide, and rows 0 to 6.
    const kv::CellRect panel{MAP_WIDTH + 1, 0, COLUMNS - MAP_WIDTH - 1, 7};
    cells.drawFrame(panel, kv::FrameLines::Double, GOLD, kv::Rgb::none(), "Hero");
    // The health bar: a gradient from red to green, dark beyond the health left.
    const int barWidth = panel.width - 4;
    // Integer division rounds down, and most must not be 0: with 17 of 24 health and a 29-cell
    // bar, 493 / 24 fills 20 cells.
    const int filled = barWidth * adventure.health / adventure.most;
    for (int i = 0; i < barWidth; ++i) {
        // Dividing by barWidth - 1 gives the last cell share 1, full green. The colours depend
        // only on position, so the gradient stays put and health only moves the boundary between
        // full and empty cells.
        const kv::Rgb colour = healthColour(static_cast<float>(i) / static_cast<float>(barWidth - 1));
        const kv::ConsoleCell full{U'█', colour, colour};
        const kv::ConsoleCell empty{U'░', mix(kv::Rgb(0, 0, 0), colour, 0.5f), mix(kv::Rgb(0, 0, 0), colour, 0.2f)};
        cells.set(panel.x + 2 + i, panel.y + 2, i < filled ? full : empty);
    }
    cells.print(panel.x + 2, panel.y + 3,
                "HP " + std::to_string(adventure.health) + "/" + std::to_string(adventure.most), PARCHMENT);
    cells.print(panel.x + 2, panel.y + 4, "Gold " + std::to_string(adventure.gold), GOLD);
    // The log fills the rows below the panel, from row 7 to row 28.
    drawLog(kv::CellRect{panel.x, panel.y + panel.height, panel.width, ROWS - panel.height - 1});
}

// The newest messages that fit, wrapped at the log's width, the newest at the bottom.
void Screen::drawLog(const kv::CellRect &box)
{
    cells.fill(box, kv::ConsoleCell{U' ', PARCHMENT, kv::Rgb(28, 24, 36)});
    cells.drawFrame(box, kv::FrameLines::Single, kv::Rgb(180, 160, 220), kv::Rgb::none(), "Messages");
    // Two columns on each side are left for the frame line and a margin.
    const int width = box.width - 4;
    int bottom = box.y + box.height - 1;
    // Messages are stacked upwards from the frame's bottom row, newest first. The first one that
    // would reach the top frame row ends the loop, so older messages are left out whole rather
    // than cut.
    for (auto message = adventure.messages.rbegin(); message != adventure.messages.rend(); ++message) {
        const int rows = kv::Console::measure(*message, width).rows;
        if (bottom - rows < box.y + 1)
            break;
        bottom -= rows;
        cells.printRect(kv::CellRect{box.x + 2, bottom, width, rows}, *message, PARCHMENT);
    }
}

Screen::Screen(Adventure &adventure, const Hero &hero) : adventure(adventure), hero(hero), cells(COLUMNS, ROWS)
{
    setType("Screen");
    setSolidness(kv::Solidness::Intangible);
    // Altitude 0 keeps the console beneath the sprites drawn over it.
    setAltitude(0); // under everything else
}

int Screen::handleEvent(const kv::Event *event)
{
    if (event->getType() != kv::STEP_EVENT)
        return 0;
    kv::GameManager &game = kv::GameManager::instance();
    // frames 0 means the game never ends by count; otherwise it ends on the step the count reaches
    // frames.
    if (adventure.quit || (adventure.frames > 0 && game.getStepCount() >= adventure.frames))
        game.setFinished(true);
    return 1;
}

} // namespace dungeon
