#include "GameSetup.h"

#include "GameManager.h"

int main()
{
    // The window's close button does nothing, so Ctrl+C is the way out besides
    // the game's own. First of all, so that a request made while the game is
    // still starting ends it as cleanly, with the log's first and last lines.
    kv::GameManager::stopOnSignals();
    GameFolders folders;
    if (findGameFolders(folders) != 0)
        return 1;
    int status = 0;
    if (startUp(folders) == 0) {
        // The engine runs on without a window or without sprites, but a game
        // nobody can see or win is no game: say why and end instead.
        if (checkWindowOpened() != 0 || checkEssentialSprites() != 0) {
            status = 1;
        } else {
            populateWorld();
            kv::GameManager::instance().run();
        }
    }
    kv::GameManager::instance().stop();
    return status;
}
