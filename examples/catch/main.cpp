// Catch what falls with a paddle: A and D or the mouse move it, Q quits, three
// misses end the game. Run: ./catch [frames] (default: until the game ends).
#include "Drop.h"
#include "Paddle.h"

#include <kv/EventStep.h>
#include <kv/EventView.h>
#include <kv/GameManager.h>
#include <kv/LogManager.h>
#include <kv/ResourceManager.h>
#include <kv/Version.h>
#include <kv/ViewObject.h>
#include <kv/WorldManager.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace {

const double PI = 3.14159265358979;

// Writes a short rising beep as a 16-bit mono WAV file: the game's one sound.
bool writeBeep(const char *file)
{
    const std::uint32_t rate = 22050, samples = rate / 8;
    std::ofstream out(file, std::ios::binary);
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    out << "RIFF";
    put(36 + samples * 2, 4);
    out << "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    out << "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / rate;
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(2 * PI * (660 + 2000 * t) * t))), 2);
    }
    return static_cast<bool>(out);
}

// Drops something every twenty steps, counts the score, and ends the game
// after three misses or when its frames are used up (never, for 0).
class Dropper : public kv::Object {
public:
    explicit Dropper(int frames) : framesLeft(frames) { setSolidness(kv::Solidness::Intangible); }

    int handleEvent(const kv::Event *event) override
    {
        if (event->getType() == kv::STEP_EVENT) {
            if (++steps % 20 == 1)
                new Drop(10.0f + static_cast<float>(std::rand() % 140));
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

    int caught = 0, missed = 0, steps = 0;

private:
    int framesLeft;
};

void addScore(const char *label, float x)
{
    auto *score = new kv::ViewObject;
    score->setLabel(label);
    score->setPosition(kv::Vector(x, 2));
}

} // namespace

int main(int argc, char **argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 0;
    kv::WorldManager::instance().setBoundary(kv::Box(kv::Vector(0, 0), 160, 96));
    kv::GameManager &game = kv::GameManager::instance();
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    if (game.start() != 0 || !writeBeep("catch.wav") || resources.loadSprite("paddle.txt", "paddle") != 0
        || resources.loadSprite("drop.txt", "drop") != 0 || resources.loadSound("catch.wav", "catch") != 0) {
        game.stop();
        return 1;
    }
    kv::LogManager::instance().log("catch: kv %s\n", kv::VERSION);
    addScore("Caught", 40);
    addScore("Missed", 120);
    new Paddle;
    auto *dropper = new Dropper(frames);
    game.run();
    kv::LogManager::instance().log("catch: caught %d, missed %d in %d steps\n", dropper->caught, dropper->missed,
                                   dropper->steps);
    game.stop();
    return 0;
}
