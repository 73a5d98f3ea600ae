#include "CommandLine.h"
#include "GameSetup.h"

#include "GameManager.h"

int main(int argc, char **argv)
{
    // The window's close button does nothing, so Ctrl+C is the way out besides
    // the game's own. First of all, so that a request made while the game is
    // still starting ends it as cleanly, with the log's first and last lines.
    kv::GameManager::stopOnSignals();
    SessionOptions session;
    if (readCommandLine(argc, argv, session) != 0)
        return 2;
    GameFolders folders;
    if (findGameFolders(folders) != 0)
        return 1;
    keepLastSession(folders, session);
    int status = 0;
    if (startUp(folders, session) == 0) {
        // The engine runs on without a window or without sprites, but a game
        // nobody can see or win is no game: say why and end instead. A replay
        // without a window is seen through its checks.
        if ((!session.headless && checkWindowOpened() != 0) || checkEssentialSprites() != 0) {
            status = 1;
        } else {
            populateWorld();
            kv::GameManager::instance().run();
        }
    }
    kv::GameManager::instance().stop();
    // A replay refused, or one that came out otherwise than recorded.
    if (!kv::GameManager::instance().getReplayStatus().isGood())
        status = 1;
    return status;
}
