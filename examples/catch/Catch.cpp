/*
 * Sets up a catching game. loadCatch writes a short sound file and loads it along with two
 * sprites. populateCatch sizes the world to the visible cells and adds two score views, the paddle
 * and a Dropper. The Dropper creates drops on a fixed step rhythm, learns each outcome from the
 * view events the drops broadcast, and ends the game through the game manager's finished flag.
 */
#include "Catch.h"

#include "Drop.h"
#include "Paddle.h"

#include <kv/DisplayManager.h>
#include <kv/EventStep.h>
#include <kv/EventView.h>
#include <kv/GameManager.h>
#include <kv/Random.h>
#include <kv/ResourceManager.h>
#include <kv/ViewObject.h>
#include <kv/WorldManager.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

const double PI = 3.14159265358979;
const float MARGIN = 5.0f; // columns kept clear at each side, where drops would be hard to reach

// Writes a short rising beep as a 16-bit mono WAV file: the game's one sound.
bool writeBeep(const char *file)
{
    // At 22050 samples a second for an eighth of a second, this gives 2756 samples of 2 bytes
    // each.
    const std::uint32_t rate = 22050, samples = rate / 8;
    std::ofstream out(file, std::ios::binary);
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    out << "RIFF";
    // The chunk size covers the 36 header bytes after this field plus the sample data.
    put(36 + samples * 2, 4);
    out << "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    out << "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The phase grows faster than linearly in t, so the pitch rises through the beep; 8000
        // keeps it well inside the 16-bit range.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(2 * PI * (660 + 2000 * t) * t))), 2);
    }
    // False when the file could not be opened or written.
    return static_cast<bool>(out);
}

void addScore(const char *label, float x)
{
    auto *score = new kv::ViewObject;
    score->setLabel(label);
    score->setPosition(kv::Vector(x, 2));
}

} // namespace

Dropper::Dropper(int frames) : framesLeft(frames) { setSolidness(kv::Solidness::Intangible); }

int Dropper::handleEvent(const kv::Event *event)
{
    if (event->getType() == kv::STEP_EVENT) {
        // Drops come on steps 1, 21, 41 and so on: one every 20 steps, with the first at once.
        if (++steps % 20 == 1) {
            // Anywhere across the world, which is as wide as the picture.
            const int room = static_cast<int>(kv::WorldManager::instance().getBoundary().width - 2 * MARGIN);
            // The drop lands between MARGIN and MARGIN + room - 1: in a 100-column world, columns
            // 5 to 94.
            new Drop(MARGIN + static_cast<float>(kv::rand() % room));
        }
        // From 0 the count goes negative and never reaches 0, so there is no time limit.
        if (--framesLeft == 0)
            kv::GameManager::instance().setFinished(true);
        return 1;
    }
    if (event->getType() == kv::VIEW_EVENT) {
        const auto *view = static_cast<const kv::EventView *>(event);
        (view->getLabel() == "Caught" ? caught : missed) += view->getValue();
        if (missed >= 3)
            kv::GameManager::instance().setFinished(true);
        return 1;
    }
    return 0;
}

int loadCatch()
{
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    // The first failure stops the chain and returns -1.
    if (!writeBeep("catch.wav") || resources.loadSprite("paddle.txt", "paddle") != 0
        || resources.loadSprite("drop.txt", "drop") != 0 || resources.loadSound("catch.wav", "catch") != 0)
        return -1;
    return 0;
}

Dropper *populateCatch(int frames)
{
    // Only the columns the picture shows make the world: 109 of the grid's 320.
    const kv::DisplayManager &display = kv::DisplayManager::instance();
    const float columns = static_cast<float>(display.getVisibleColumns());
    kv::WorldManager::instance().setBoundary(
        kv::Box(kv::Vector(0, 0), columns, static_cast<float>(display.getVisibleRows())));
    // View objects count wider cells of their own.
    const float scoreColumns = static_cast<float>(display.getVisibleColumns(kv::VIEW_CELL_SCALE));
    addScore("Caught", scoreColumns / 4);
    addScore("Missed", 3 * scoreColumns / 4);
    new Paddle;
    return new Dropper(frames);
}
