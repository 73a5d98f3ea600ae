// A game written against kv 1.0 and left as it was: it calls every public
// function kv 1.0 had, so that a later kv which drops, renames or retypes one,
// or whose headers stop declaring what their functions use, fails to build it.
// It runs a few frames of a world with a wall, a ball, a score and a sprite,
// and prints one line saying what it saw.
#include "window10.h"

#include <kv/Animation.h>
#include <kv/Box.h>
#include <kv/Clock.h>
#include <kv/Color.h>
#include <kv/DisplayManager.h>
#include <kv/Event.h>
#include <kv/EventCollision.h>
#include <kv/EventKeyboard.h>
#include <kv/EventMouse.h>
#include <kv/EventOut.h>
#include <kv/EventStep.h>
#include <kv/EventView.h>
#include <kv/Frame.h>
#include <kv/GameManager.h>
#include <kv/InputManager.h>
#include <kv/LogManager.h>
#include <kv/Manager.h>
#include <kv/Music.h>
#include <kv/Object.h>
#include <kv/ObjectList.h>
#include <kv/ObjectListIterator.h>
#include <kv/ObjectRef.h>
#include <kv/ResourceManager.h>
#include <kv/Settings.h>
#include <kv/Sound.h>
#include <kv/Sprite.h>
#include <kv/SystemTime.h>
#include <kv/Vector.h>
#include <kv/ViewObject.h>
#include <kv/WorldManager.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Counts every failed check. main returns 1 unless this is still 0 at the end.
int failures = 0;

// Reports and counts a failed check but keeps going, so a single run lists every broken call.
void expect(bool holds, const char *what)
{
    if (!holds) {
        std::printf("game10: %s does not hold\n", what);
        ++failures;
    }
}

// A second of silence as a 16-bit mono WAV, for the sound and the music.
void writeSilence(const char *path)
{
    // 8000 samples of 2 bytes each at 8000 Hz give one second and 16000 data bytes.
    const std::uint32_t rate = 8000, samples = 8000, dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes v in little-endian order, least significant byte first, as the WAV format requires.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 header bytes plus the data, so 36 +
    // 16000 = 16036.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes: PCM format 1, one channel, the sample rate, the byte rate (rate
    // times 2), block alignment 2 and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < dataBytes; ++i)
        out.put('\0');
}

// A solid 1-by-1 wall centred at (20, 5), drawn as a yellow '#', that stands in the ball's path.
class Wall : public kv::Object {
public:
    Wall()
    {
        setType("Wall");
        setPosition(kv::Vector(20, 5));
        setBox(kv::Box(kv::Vector(-0.5f, -0.5f), 1, 1));
        setSolidness(kv::Solidness::Solid);
        setAltitude(1);
    }
    int draw() override { return kv::DisplayManager::instance().drawChar(getPosition(), '#', kv::Color::Yellow); }
};

// Starts at (10, 5) moving right at speed 1, toward the wall at x 20, and counts the collisions it
// takes part in.
class Ball : public kv::Object {
public:
    int collisions = 0;
    int steps = 0;
    Ball()
    {
        setType("Ball");
        setPosition(kv::Vector(10, 5));
        setDirection(kv::Vector(1, 0));
        setSpeed(1.0f);
        // The animation is pinned to frame 0 with slowdown count -1 only when the "ball" sprite
        // was found. That sprite must therefore be loaded before a Ball is built.
        if (setSprite("ball") == 0) {
            animation().setSlowdownCount(-1);
            animation().setIndex(0);
        }
    }
    int handleEvent(const kv::Event *event) override
    {
        if (event->getType() == kv::COLLISION_EVENT) {
            const auto *hit = static_cast<const kv::EventCollision *>(event);
            if (hit->getMovingObject() == this || hit->getOtherObject() == this)
                ++collisions;
            // A collision is reported as handled only when it happens at an x above 0.
            return hit->getPosition().getX() > 0 ? 1 : 0;
        }
        if (event->getType() == kv::STEP_EVENT) {
            steps = static_cast<const kv::EventStep *>(event)->getStepCount();
            // At step 15 the ball ends the game, which is what lets game.run() in main return.
            if (steps >= 15)
                kv::GameManager::instance().setFinished(true);
            return 1;
        }
        return kv::Object::handleEvent(event);
    }
};

// A green view labelled "Score" with no border. The "Score" view event broadcast in tourWorld is
// expected to set its value to 7.
class Score : public kv::ViewObject {
public:
    Score()
    {
        setLabel("Score");
        setValue(0);
        setDrawValue(true);
        setBorder(false);
        setColor(kv::Color::Green);
        setPosition(kv::Vector(30, 2));
    }
};

// Exercises the value types, events and settings, none of which needs a started game.
void tourValues()
{
    kv::Vector v(3, 4);
    v.setX(v.getX());
    v.setY(v.getY());
    // (3, 4) has magnitude 5, and the get/set round trip must leave it unchanged.
    expect(v.getMagnitude() == 5.0f && v == kv::Vector(3, 4) && v != kv::Vector(), "Vector");

    kv::Box box(kv::Vector(1, 1), 2, 2), other;
    other.setCorner(box.getCorner());
    other.setWidth(box.getWidth());
    other.setHeight(box.getHeight());
    expect(kv::boxesOverlap(box, other) && kv::spansOverlap(0, 1, 1, 1), "Box");

    kv::SystemTime time;
    time.second = 1;
    kv::Clock clock;
    // A SystemTime of one second reads 1000000 more than a zeroed one, so readings are expected to
    // count microseconds.
    expect(kv::Clock::reading(time) - kv::Clock::reading(kv::SystemTime()) == 1000000, "Clock::reading");
    expect(clock.elapsed() >= 0 && clock.restart() >= 0, "Clock");

    // The three ways of building a frame: with size and characters, empty, and from a braced
    // initializer.
    kv::Frame frame(2, 1, "ab"), empty, braced(0, 0, {});
    expect(frame.getWidth() == 2 && frame.getHeight() == 1 && frame.getCharacters() == "ab"
               && empty.getCharacters().empty() && braced.getCharacters().empty(),
           "Frame");
    // The constructor argument is expected to fix the sprite's maximum frame count at 2, the
    // number of frames added below.
    kv::Sprite sprite(2);
    sprite.reserveCharacters(4);
    sprite.setWidth(2);
    sprite.setHeight(1);
    sprite.setColor(kv::Color::Cyan);
    sprite.setSlowdown(0);
    sprite.setLabel("pair");
    sprite.addFrame(frame);
    sprite.addFrame(kv::Frame(2, 1, "cd"));
    expect(sprite.getWidth() == 2 && sprite.getHeight() == 1 && sprite.getFrameCount() == 2
               && sprite.getMaxFrameCount() == 2 && sprite.getColor() == kv::Color::Cyan && sprite.getSlowdown() == 0
               && sprite.getLabel() == "pair" && sprite.getFrame(1).getCharacters() == "cd",
           "Sprite");
    kv::Animation animation;
    animation.setSprite(&sprite);
    animation.setIndex(1);
    animation.setSlowdownCount(0);
    expect(animation.getSprite() == &sprite && animation.getIndex() == 1 && animation.getSlowdownCount() == 0,
           "Animation");

    kv::Event event;
    event.setType("game10");
    kv::EventKeyboard key;
    key.setKey(kv::KeyCode::Space);
    key.setKeyAction(kv::KeyAction::Pressed);
    kv::EventMouse mouse;
    mouse.setMouseAction(kv::MouseAction::Moved);
    mouse.setMousePosition(kv::Vector(1, 2));
    // The false argument makes this view event set an absolute value rather than a delta.
    kv::EventView view("Score", 5, false);
    kv::EventCollision collision;
    expect(event.getType() == "game10" && kv::UNDEFINED_EVENT != kv::OUT_EVENT && key.getKey() == kv::KeyCode::Space
               && key.getKeyAction() == kv::KeyAction::Pressed && mouse.getMouseAction() == kv::MouseAction::Moved
               && mouse.getMouseButton() == -1 && mouse.getMousePosition() == kv::Vector(1, 2)
               && kv::EventOut().getType() == kv::OUT_EVENT && kv::EventStep(3).getStepCount() == 3
               && view.getLabel() == "Score" && view.getValue() == 5 && !view.isDelta()
               && collision.getMovingObject() == nullptr && collision.getOtherObject() == nullptr
               && collision.getPosition() == kv::Vector() && key.getType() == kv::KEYBOARD_EVENT
               && mouse.getType() == kv::MOUSE_EVENT && view.getType() == kv::VIEW_EVENT,
           "events");
    expect(kv::InputManager::mapKey(-1, false) == kv::KeyCode::Undefined, "InputManager::mapKey");

    kv::Settings settings;
    settings.fitGridToPicture();
    expect(settings.problem().empty(), "Settings::problem");
    expect(kv::noteInstalledFontFile(kv::installedFontFile().c_str()), "noteInstalledFontFile");
}

// Starts the log under game10.log before the game itself starts, and the later game.start() is
// given the same file name.
void tourLog()
{
    kv::LogManager &log = kv::LogManager::instance();
    kv::Settings settings;
    settings.logFile = "game10.log";
    log.useSettings(settings);
    expect(log.start() == 0 && log.isStarted() && kv::GameManager::instance().getType() == "GameManager",
           "LogManager::start");
    log.setAutoFlush(true);
    log.log("game10: log open as %s", log.getFilePath().c_str());
}

// Must run before any Ball is created, because the Ball constructor looks up the "ball" sprite
// this function loads.
void tourResources()
{
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    expect(resources.start() == 0, "ResourceManager::start");
    resources.useSettings(kv::Settings());
    {
        std::ofstream sprite("ball.txt");
        // Writes the sprite description that the following loadSprite call reads from the working
        // folder.
        sprite << "1\n1\n1\n0\nred\no\n";
    }
    writeSilence("silence.wav");
    // With default settings no resource folder is set, so names are resolved relative to the
    // working folder.
    expect(resources.getFolder().empty(), "ResourceManager::getFolder");
    expect(resources.loadSprite("ball.txt", "ball") == 0 && resources.getSprite("ball") != nullptr
               && resources.getSpriteCount() == 1,
           "ResourceManager sprites");
    // Sounds and music load with or without an audio device; they play only with one.
    if (resources.loadSound("silence.wav", "hush") == 0 && resources.getSound("hush") != nullptr) {
        kv::Sound *sound = resources.getSound("hush");
        expect(sound->getLoadFault() == nullptr && sound->getLabel() == "hush", "Sound");
        sound->play(false);
        sound->stop();
        expect(!sound->isPlaying(), "Sound::stop");
    }
    expect(resources.getSoundCount() >= 0, "ResourceManager::getSoundCount");
    if (resources.loadMusic("silence.wav", "still") == 0 && resources.getMusic("still") != nullptr) {
        kv::Music *music = resources.getMusic("still");
        music->play(true);
        music->pause();
        expect(!music->isPlaying() && music->getLabel() == "still", "Music");
    }
    expect(resources.getMusicCount() >= 0, "ResourceManager::getMusicCount");

    // Loading a missing file into a Sound must fail and leave a load fault set.
    kv::Sound sound;
    sound.setLabel("own");
    expect(sound.loadSound("no-such.wav") != 0 && sound.getLoadFault() != nullptr, "Sound::loadSound");
    kv::Music music;
    music.setLabel("own");
    expect(music.loadMusic("no-such.ogg") != 0 && music.getLabel() == "own", "Music::loadMusic");
}

// Needs a started game, since it checks that the display already has a window.
void tourDisplay()
{
    kv::DisplayManager &display = kv::DisplayManager::instance();
    const sf::Vector2u size = kv::DisplayManager::windowSizeFor(sf::Vector2u(1920, 1080));
    expect(size.x > 0 && size.y > 0, "DisplayManager::windowSizeFor");
    expect(display.hasWindow() && display.isStarted(), "DisplayManager started by the game");
    display.setKeyRepeatEnabled(false);
    display.fitViewToWindow();
    const kv::Vector corner = display.pictureFromWindowPixel(0, 0);
    expect(corner.x >= 0 && corner.y >= 0, "DisplayManager::pictureFromWindowPixel");
    display.setCellScale(display.getCellScale());
    // Flips batching to exercise both states, then leaves it on.
    display.setBatching(!display.isBatching());
    display.setBatching(true);
    display.setFullRedraw(display.isFullRedraw());
    expect(display.getColumns() > 0 && display.getRows() > 0 && display.getGridPixelWidth() > 0
               && display.getGridPixelHeight() > 0 && display.getCellWidth() > 0 && display.getCellHeight() > 0,
           "DisplayManager geometry");
    display.setViewCorner(kv::Vector(0, 0));
    display.drawChar(kv::Vector(1, 1), '@', kv::Color::Red);
    display.drawText(kv::Vector(3, 1), "kv 1.0", kv::Color::White);
    expect(display.getQueuedCellCount() >= 0, "DisplayManager::getQueuedCellCount");
    display.flush();
    game10::drawThroughWindow();
    display.present();
    expect(display.getDrawCallCount() >= 0 && (display.wasLastFrameDrawn() || !display.wasLastFrameDrawn()),
           "DisplayManager frame counts");
}

void tourWorld(Ball &ball, kv::Object &wall)
{
    kv::WorldManager &world = kv::WorldManager::instance();
    world.setBoundary(kv::Box(kv::Vector(0, 0), 80, 24));
    world.setView(world.getBoundary());
    expect(world.getView().getWidth() == 80 && world.getBoundary().getHeight() == 24, "WorldManager boundary, view");

    // The ball and the wall must both be listed in the world's objects.
    kv::ObjectList all = world.getAllObjects();
    expect(all.contains(&ball) && all.contains(&wall) && !all.isEmpty() && !all.isFull(), "getAllObjects");
    int counted = 0;
    // Counts the non-null entries seen while iterating, which must equal the list's count.
    for (kv::ObjectListIterator it(&all); !it.atEnd(); it.advance())
        counted += it.current() != nullptr;
    kv::ObjectListIterator again(&all);
    again.reset();
    expect(counted == all.getCount() && again.current() == all.at(0), "ObjectListIterator");
    kv::ObjectList mine;
    mine.insert(&ball);
    mine.remove(&ball);
    mine.insert(&wall);
    mine.clear();
    expect(mine.getCount() == 0, "ObjectList");

    kv::ObjectRef ref(&ball);
    expect(ref.isValid() && ref.get() == &ball && ref.getAs<Ball>() == &ball, "ObjectRef");
    // The ball is solid, so placing it at the wall's position must report a collision.
    expect(!world.getCollisions(&ball, wall.getPosition()).isEmpty(), "WorldManager::getCollisions");
    expect(world.moveObject(&ball, ball.getPosition()) == 0, "WorldManager::moveObject");
    expect(!world.isDetached(&ball), "WorldManager::isDetached");
    // This is the broadcast that main later checks as the score's value of 7.
    world.broadcast(kv::EventView("Score", 7));
    expect(kv::worldBoxAt(&wall, wall.getPosition()).getWidth() == 1, "worldBoxAt");

    // The Ball sets neither altitude nor solidness, so 2 and Solid are the object defaults.
    expect(ball.getId() >= 0 && ball.getType() == "Ball" && ball.getSpeed() == 1.0f
               && ball.getVelocity() == kv::Vector(1, 0) && ball.getDirection() == kv::Vector(1, 0)
               && ball.getAltitude() == 2 && ball.getSolidness() == kv::Solidness::Solid
               && ball.getAnimation().getSprite() != nullptr && !ball.isOnScreen(),
           "Object");
    // Resets the velocity so the ball keeps moving toward the wall once the game runs.
    ball.setVelocity(kv::Vector(1, 0));
}

} // namespace

int main()
{
    kv::GameManager::stopOnSignals();
    tourValues();
    tourLog();
    // Resources go before the game starts and before the Ball is built; the Ball needs its sprite
    // at construction.
    tourResources();

    kv::GameManager &game = kv::GameManager::instance();
    kv::Settings settings;
    settings.logFile = "game10.log";
    // A 1 ms frame time makes getFrameTime() return 1 and keeps the 15-step run short.
    settings.frameTimeMs = 1;
    if (game.start(settings) != 0) {
        std::printf("game10: the game did not start\n");
        return 1;
    }
    expect(game.getFrameTime() == 1 && game.sleepTimeAfter(0) >= 0 && !game.isFinished(), "GameManager");
    kv::InputManager &input = kv::InputManager::instance();
    input.useSettings(settings);
    input.injectKey(kv::KeyCode::Space, kv::KeyAction::Pressed);
    input.injectMouse(kv::MouseAction::Moved, kv::Vector(2, 2));
    // Polling delivers the injected key and mouse actions before any objects exist.
    input.pollInput();

    auto *wall = new Wall;
    auto *ball = new Ball;
    auto *score = new Score;
    // The spare object walks through detach, forget, re-add and deletion so that each world call
    // is made at least once.
    auto *spare = new kv::Object;
    kv::WorldManager &world = kv::WorldManager::instance();
    world.removeObject(spare);
    expect(world.isDetached(spare), "WorldManager::removeObject");
    world.forgetObject(spare);
    world.addObject(spare);
    world.markForDeletion(spare);
    tourWorld(*ball, *wall);
    tourDisplay();

    // One frame and a manual update and draw run first. Then run() loops until the ball finishes
    // the game at step 15.
    game.runFrame();
    world.update();
    world.draw();
    game.run();
    expect(game.isFinished() && game.getStepCount() >= 15, "GameManager::run");
    // The wall at x 20 must have stopped the ball short of it, with at least one collision
    // counted.
    expect(ball->getPosition().getX() < 20 && ball->collisions > 0, "the ball stopped at the wall");
    expect(score->getText().find("Score") != std::string::npos && score->getValue() == 7 && score->getLabel() == "Score"
               && score->getDrawValue() && !score->getBorder() && score->getColor() == kv::Color::Green
               && score->isOnScreen() && score->draw() >= 0,
           "ViewObject");
    world.markForDeletion(score);
    kv::LogManager::instance().log("game10: %d steps", game.getStepCount());
    std::printf("game10: kv 1.0 game ran %d steps, ball at %.1f, %d failures\n", game.getStepCount(),
                ball->getPosition().getX(), failures);
    // Stops the game, then the resource manager, which tourResources started on its own.
    game.stop();
    kv::ResourceManager::instance().stop();
    return failures == 0 ? 0 : 1;
}
