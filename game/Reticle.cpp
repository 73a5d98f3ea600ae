/*
 * Makes an intangible reticle at altitude 4 that starts at the centre of the world boundary. It
 * jumps to the pointer position on each mouse move and draws itself as a red plus.
 */
#include "Reticle.h"

#include "DisplayManager.h"
#include "EventMouse.h"
#include "WorldManager.h"

namespace {
constexpr int RETICLE_ALTITUDE = 4;
}

Reticle::Reticle()
{
    setType("Reticle");
    setSolidness(kv::Solidness::Intangible);
    setAltitude(RETICLE_ALTITUDE);
    const kv::Box boundary = kv::WorldManager::instance().getBoundary();
    // A boundary 80 wide and 24 high puts it at (40, 12).
    setPosition(kv::Vector(boundary.width / 2, boundary.height / 2));
}

kv::ObjectRef Reticle::makeForOwner()
{
    auto *reticle = new Reticle;
    // Drawn once at creation; after that it shows only when its owner calls draw.
    reticle->draw();
    return kv::ObjectRef(reticle);
}

int Reticle::handleEvent(const kv::Event *event)
{
    if (event->getType() != kv::MOUSE_EVENT)
        return 0;
    const auto *mouse = static_cast<const kv::EventMouse *>(event);
    // Presses and other mouse actions are left to other objects.
    if (mouse->getMouseAction() != kv::MouseAction::Moved)
        return 0;
    // Window pixels, as the event carries them: nothing converts them to cells.
    setPosition(mouse->getMousePosition());
    return 1;
}

int Reticle::draw()
{
    DisplayManager::instance().drawChar(getPosition(), '+', kv::Color::Red);
    return 0;
}
