#include "GameSetup.h"

#include "GameManager.h"
#include "LogManager.h"
#include "WorldManager.h"

int main()
{
    kv::WorldManager::instance().setBoundary(kv::Box(kv::Vector(0, 0), 160, 100));
    kv::GameManager &game = kv::GameManager::instance();
    // The window's close button does nothing, so Ctrl+C is the way out besides the game's own.
    kv::GameManager::stopOnSignals();
    if (game.start() != 0) {
        kv::LogManager::instance().log("Error starting game manager!");
    } else {
        kv::LogManager::instance().setAutoFlush(true);
        loadResources();
        populateWorld();
        game.run();
    }
    game.stop();
    return 0;
}
