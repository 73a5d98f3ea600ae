#include "GameSetup.h"

#include "GameManager.h"

int main()
{
    // The window's close button does nothing, so Ctrl+C is the way out besides the game's own.
    kv::GameManager::stopOnSignals();
    if (startUp() == 0) {
        populateWorld();
        kv::GameManager::instance().run();
    }
    kv::GameManager::instance().stop();
    return 0;
}
