/*
 * An end screen lives ten steps per frame of its sprite, so a 5-frame picture stays 50 steps; a
 * sprite that fails to load leaves the lifetime at 0. It counts down with the same helper
 * Explosion uses, and its destruction ends the game loop.
 */
#include "EndScreen.h"

#include "WorldHelpers.h"

#include "GameManager.h"
#include "ResourceManager.h"
#include "Sprite.h"

namespace {
constexpr int STEPS_PER_FRAME = 10;
const kv::Vector SCREEN_POSITION(50.0f, 50.0f);
} // namespace

EndScreen::EndScreen(const std::string &type, const std::string &spriteLabel, const std::string &soundLabel)
{
    setType(type);
    if (setSprite(spriteLabel) == 0)
        lifetime = getAnimation().getSprite()->getFrameCount() * STEPS_PER_FRAME;
    setPosition(SCREEN_POSITION);
    if (kv::Sound *sound = kv::ResourceManager::instance().getSound(soundLabel))
        sound->play(false);
}

EndScreen::~EndScreen() { kv::GameManager::instance().setFinished(true); }

int EndScreen::getLifetime() const { return lifetime; }

int EndScreen::handleEvent(const kv::Event *event) { return countDownLifetime(this, lifetime, event); }

int EndScreen::draw()
{
    kv::Object::draw();
    return 0;
}
