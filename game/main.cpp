#include "GameSetup.h"
#include "StartChecks.h"

#include "GameManager.h"
#include "LogManager.h"
#include "WorldManager.h"

int main()
{
    kv::WorldManager::instance().setBoundary(kv::Box(kv::Vector(0, 0), 160, 100));
    kv::GameManager &game = kv::GameManager::instance();
    // The window's close button does nothing, so Ctrl+C is the way out besides the game's own.
    kv::GameManager::stopOnSignals();
    int status = 0;
    if (game.start() != 0) {
        kv::LogManager::instance().log("Error starting game manager!");
    } else if (checkWindowOpened() != 0) {
        status = 1;
    } else {
        kv::LogManager::instance().setAutoFlush(true);
        loadResources();
        if (checkEssentialSprites() != 0) {
            status = 1;
        } else {
            populateWorld();
            game.run();
        }
    }
    game.stop();
    return status;
}
