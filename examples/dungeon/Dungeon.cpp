#include "Dungeon.h"

#include <kv/DisplayManager.h>
#include <kv/EventKeyboard.h>
#include <kv/EventMouse.h>
#include <kv/EventStep.h>
#include <kv/GameManager.h>
#include <kv/InputManager.h>
#include <kv/ResourceManager.h>
#include <kv/WorldManager.h>

#include <algorithm>
#include <cmath>

namespace dungeon {

namespace {

constexpr int COLUMNS = 96;
constexpr int ROWS = 30;
constexpr int MAP_WIDTH = 62; // the panel takes the columns to its right

// The rooms, and the corridors between them: every floor the hero may walk.
const kv::CellRect ROOMS[] = {{2, 2, 22, 9}, {30, 1, 28, 11}, {6, 14, 24, 9}, {36, 15, 22, 8}};
const kv::CellRect CORRIDORS[] = {{23, 6, 8, 1}, {12, 10, 1, 5}, {45, 11, 1, 5}, {29, 18, 8, 1}};

const kv::Rgb STONE[] = {{150, 140, 120}, {120, 150, 170}, {170, 120, 150}, {130, 170, 120}};
const kv::Rgb PARCHMENT(230, 220, 190);
const kv::Rgb GOLD(255, 200, 60);

bool inside(const kv::CellRect &box, int x, int y)
{
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

bool isFloor(int x, int y)
{
    for (const kv::CellRect &room : ROOMS)
        if (inside(kv::CellRect{room.x + 1, room.y + 1, room.width - 2, room.height - 2}, x, y))
            return true;
    return std::any_of(std::begin(CORRIDORS), std::end(CORRIDORS),
                       [&](const kv::CellRect &corridor) { return inside(corridor, x, y); });
}

std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t)
{
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * std::clamp(t, 0.0f, 1.0f)));
}

kv::Rgb mix(kv::Rgb from, kv::Rgb to, float t)
{
    return kv::Rgb(mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t));
}

// The torch's warm light on a floor, fading with distance; cells are twice as
// tall as wide, so a row counts double.
kv::Rgb torchlight(kv::Vector torch, int x, int y, int flicker)
{
    const float dx = static_cast<float>(x) - torch.x, dy = 2.0f * (static_cast<float>(y) - torch.y);
    const float light = 1.0f - std::sqrt(dx * dx + dy * dy) / (14.0f + static_cast<float>(flicker));
    return mix(kv::Rgb(18, 16, 24), kv::Rgb(120, 84, 40), light);
}

// Red when low, yellow halfway, green when full.
kv::Rgb healthColour(float share)
{
    return share < 0.5f ? mix(kv::Rgb(200, 30, 30), kv::Rgb(230, 200, 40), share * 2)
                        : mix(kv::Rgb(230, 200, 40), kv::Rgb(40, 200, 60), share * 2 - 1);
}

} // namespace

kv::Settings settings(const std::string &assetFolder)
{
    kv::Settings settings;
    settings.title = "kv Dungeon";
    settings.gameName = "dungeon"; // recordings of another game are refused
    settings.pictureWidth = 960;
    settings.pictureHeight = 600;
    settings.columns = COLUMNS;
    settings.rows = ROWS;
    settings.fitGridToPicture(); // cells of 10 × 20 pixels, every one of them seen
    settings.logFile = "dungeon.log";
    settings.resourceFolder = assetFolder;
    settings.pointerVisible = true;
    return settings;
}

int loadSprites()
{
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    for (const char *name : {"hero", "brazier"})
        if (resources.loadSprite(std::string(name) + ".txt", name) != 0)
            return -1;
    return 0;
}

Hero::Hero(Adventure &adventure) : adventure(adventure)
{
    setSprite("hero");
    setType("Hero");
    setSolidness(kv::Solidness::Intangible);
    setAltitude(3); // over the screen's cells
    setPosition(kv::Vector(12, 6));
}

int Hero::handleEvent(const kv::Event *event)
{
    if (event->getType() != kv::KEYBOARD_EVENT)
        return 0;
    const auto *key = static_cast<const kv::EventKeyboard *>(event);
    if (key->getKeyAction() != kv::KeyAction::Pressed)
        return 0;
    kv::Vector to = getPosition();
    switch (key->getKey()) {
    case kv::KeyCode::ArrowLeft: to.x -= 1; break;
    case kv::KeyCode::ArrowRight: to.x += 1; break;
    case kv::KeyCode::ArrowUp: to.y -= 1; break;
    case kv::KeyCode::ArrowDown: to.y += 1; break;
    case kv::KeyCode::Q: adventure.quit = true; return 1;
    default: return 0;
    }
    if (isFloor(static_cast<int>(to.x), static_cast<int>(to.y)))
        setPosition(to);
    return 1;
}

Screen::Screen(Adventure &adventure, const Hero &hero) : adventure(adventure), hero(hero), cells(COLUMNS, ROWS)
{
    setType("Screen");
    setSolidness(kv::Solidness::Intangible);
    setAltitude(0); // under everything else
}

int Screen::handleEvent(const kv::Event *event)
{
    if (event->getType() != kv::STEP_EVENT)
        return 0;
    kv::GameManager &game = kv::GameManager::instance();
    if (adventure.quit || (adventure.frames > 0 && game.getStepCount() >= adventure.frames))
        game.setFinished(true);
    return 1;
}

int Screen::draw()
{
    cells.clear(kv::ConsoleCell{U' ', PARCHMENT, kv::Rgb(10, 10, 14)});
    drawMap(hero.getPosition());
    drawPanel();
    return kv::DisplayManager::instance().drawConsole(cells, kv::Vector(0, 0));
}

void Screen::drawMap(kv::Vector torch)
{
    const int flicker = kv::GameManager::instance().getStepCount() / 4 % 3;
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < MAP_WIDTH; ++x)
            if (isFloor(x, y))
                cells.set(x, y, kv::ConsoleCell{U'·', kv::Rgb(90, 80, 70), torchlight(torch, x, y, flicker)});
    for (std::size_t i = 0; i < std::size(ROOMS); ++i)
        cells.drawFrame(ROOMS[i], i % 2 ? kv::FrameLines::Double : kv::FrameLines::Single, STONE[i]);
    // Doorways where the corridors meet the walls.
    for (const kv::CellRect &corridor : CORRIDORS)
        for (int y = corridor.y; y < corridor.y + corridor.height; ++y)
            for (int x = corridor.x; x < corridor.x + corridor.width; ++x)
                cells.set(x, y, kv::ConsoleCell{U'░', kv::Rgb(110, 100, 90), torchlight(torch, x, y, flicker)});
    cells.set(50, 5, kv::ConsoleCell{U'$', GOLD, torchlight(torch, 50, 5, flicker)});
    if (adventure.goblinHealth > 0)
        cells.set(44, 19, kv::ConsoleCell{U'g', kv::Rgb(120, 220, 90), torchlight(torch, 44, 19, flicker)});
}

void Screen::drawPanel()
{
    const kv::CellRect panel{MAP_WIDTH + 1, 0, COLUMNS - MAP_WIDTH - 1, 7};
    cells.drawFrame(panel, kv::FrameLines::Double, GOLD, kv::Rgb::none(), " Hero ");
    // The health bar: a gradient from red to green, dark beyond the health left.
    const int barWidth = panel.width - 4;
    const int filled = barWidth * adventure.health / adventure.most;
    for (int i = 0; i < barWidth; ++i) {
        const kv::Rgb colour = healthColour(static_cast<float>(i) / static_cast<float>(barWidth - 1));
        const kv::Rgb shown = i < filled ? colour : mix(kv::Rgb(0, 0, 0), colour, 0.25f);
        cells.set(panel.x + 2 + i, panel.y + 2, kv::ConsoleCell{i < filled ? U'█' : U'░', shown, shown});
    }
    cells.print(panel.x + 2, panel.y + 3,
                "HP " + std::to_string(adventure.health) + "/" + std::to_string(adventure.most), PARCHMENT);
    cells.print(panel.x + 2, panel.y + 4, "Gold " + std::to_string(adventure.gold), GOLD);
    drawLog(kv::CellRect{panel.x, panel.y + panel.height, panel.width, ROWS - panel.height - 1});
}

// The newest messages that fit, wrapped at the log's width, the newest at the bottom.
void Screen::drawLog(const kv::CellRect &box)
{
    cells.fill(box, kv::ConsoleCell{U' ', PARCHMENT, kv::Rgb(28, 24, 36)});
    cells.drawFrame(box, kv::FrameLines::Single, kv::Rgb(180, 160, 220), kv::Rgb::none(), " Messages ");
    const int width = box.width - 4;
    int bottom = box.y + box.height - 1;
    for (auto message = adventure.messages.rbegin(); message != adventure.messages.rend(); ++message) {
        const int rows = kv::Console::measure(*message, width).rows;
        if (bottom - rows < box.y + 1)
            break;
        bottom -= rows;
        cells.printRect(kv::CellRect{box.x + 2, bottom, width, rows}, *message, PARCHMENT);
    }
}

Brazier::Brazier(kv::Vector where)
{
    setSprite("brazier");
    setType("Brazier");
    setSolidness(kv::Solidness::Intangible);
    setAltitude(2);
    setPosition(where);
}

Button::Button(const std::string &label, kv::Vector where, std::function<void()> onClick) : onClick(std::move(onClick))
{
    setLabel(label);
    setDrawValue(false);
    setPosition(where);
}

int Button::draw()
{
    // The box holds the label with a frame around it.
    const kv::Box box = getCellBox();
    const int width = static_cast<int>(box.width), height = static_cast<int>(box.height);
    const bool lit = kv::InputManager::instance().getPointer().isOver(*this);
    const kv::Rgb ink = lit ? kv::Rgb(255, 240, 160) : PARCHMENT;
    const kv::Rgb paper = lit ? kv::Rgb(90, 60, 20) : kv::Rgb(40, 36, 52);
    kv::Console label(width, height);
    label.fill(kv::CellRect{0, 0, width, height}, kv::ConsoleCell{U' ', ink, paper});
    label.drawFrame(kv::CellRect{0, 0, width, height}, kv::FrameLines::Single, ink);
    label.print(1, 1, getLabel(), ink);
    // The view never moves in this game, so its cells are the picture's.
    kv::DisplayManager &display = kv::DisplayManager::instance();
    display.setCellScale(kv::VIEW_CELL_SCALE);
    const int drawn = display.drawConsole(label, box.corner);
    display.setCellScale(1.0f);
    return drawn;
}

int Button::handleEvent(const kv::Event *event)
{
    if (event->getType() != kv::MOUSE_EVENT)
        return kv::ViewObject::handleEvent(event);
    const auto *mouse = static_cast<const kv::EventMouse *>(event);
    if (mouse->getMouseAction() != kv::MouseAction::Clicked || !coversPixel(mouse->getMousePosition()))
        return 0;
    onClick();
    return 1;
}

void populate(Adventure &adventure)
{
    adventure.tell("You wake in the crypts under Kavrin. Your torch burns low and the walls are cold.");
    adventure.tell("A {green}goblin{/} mutters somewhere to the south-east.");
    adventure.tell("Arrow keys walk. Click a label to rest, fight or leave.");
    auto *hero = new Hero(adventure);
    new Screen(adventure, *hero);
    new Brazier(kv::Vector(44, 4));
    // Labels in view-object cells (14 × 28 pixels): along the bottom, under the map.
    new Button("Rest", kv::Vector(6, 19), [&adventure] {
        adventure.health = std::min(adventure.most, adventure.health + 3);
        adventure.tell("You rest a while. {yellow}+3 HP{/}.");
    });
    new Button("Fight", kv::Vector(16, 19), [&adventure] {
        if (adventure.goblinHealth <= 0) {
            adventure.tell("Nothing is left to fight.");
            return;
        }
        adventure.goblinHealth -= 4;
        adventure.health = std::max(0, adventure.health - 2);
        adventure.tell(adventure.goblinHealth > 0 ? "You strike the goblin; it bites back. {red}-2 HP{/}."
                                                  : "The goblin falls. It dropped {yellow}5 gold{/}.");
        if (adventure.goblinHealth <= 0)
            adventure.gold += 5;
    });
    new Button("Quit", kv::Vector(26, 19), [&adventure] { adventure.quit = true; });
}

} // namespace dungeon
