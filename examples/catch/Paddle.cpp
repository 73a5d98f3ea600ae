#include "Paddle.h"

#include <kv/DisplayManager.h>
#include <kv/EventOut.h>
#include <kv/GameManager.h>
#include <kv/WorldManager.h>

namespace {
const float ROW = 90.0f;
const float SPEED = 2.0f; // cells per step

kv::Vector middle() { return kv::Vector(kv::WorldManager::instance().getBoundary().width / 2, ROW); }
} // namespace

Paddle::Paddle()
{
    setSprite("paddle");
    setType("Paddle");
    setPosition(middle());
}

int Paddle::handleEvent(const kv::Event *event)
{
    if (event->getType() == kv::KEYBOARD_EVENT)
        return steer(*static_cast<const kv::EventKeyboard *>(event));
    if (event->getType() == kv::MOUSE_EVENT)
        return follow(*static_cast<const kv::EventMouse *>(event));
    if (event->getType() == kv::OUT_EVENT) { // slid off the side: back to the middle
        setVelocity(kv::Vector());
        setPosition(middle());
        return 1;
    }
    return 0;
}

int Paddle::steer(const kv::EventKeyboard &key)
{
    const bool pressed = key.getKeyAction() == kv::KeyAction::Pressed;
    switch (key.getKey()) {
    case kv::KeyCode::A: setVelocity(kv::Vector(pressed ? -SPEED : 0, 0)); return 1;
    case kv::KeyCode::D: setVelocity(kv::Vector(pressed ? SPEED : 0, 0)); return 1;
    case kv::KeyCode::Q: kv::GameManager::instance().setFinished(true); return 1;
    default: return 0;
    }
}

int Paddle::follow(const kv::EventMouse &mouse)
{
    if (mouse.getMouseAction() != kv::MouseAction::Moved)
        return 0;
    // The mouse reports picture pixels; the world counts cells from the view's corner.
    const float cellWidth = DisplayManager::instance().getCellWidth();
    const float x = mouse.getMousePosition().x / cellWidth + kv::WorldManager::instance().getView().corner.x;
    // A move with collisions, so the paddle catches what it sweeps into.
    return kv::WorldManager::instance().moveObject(this, kv::Vector(x, ROW)) == 0 ? 1 : 0;
}
