// Starts a game that asks for the default font and says whether it got one:
// the font the installed package brings, wherever the package is now.
#include <kv/GameManager.h>

#include <cstdio>

int main()
{
    kv::GameManager &game = kv::GameManager::instance();
    kv::Settings settings;
    settings.logFile = "fontcheck.log";
    if (game.start(settings) != 0)
        return 1;
    const bool font = game.hasFont();
    game.stop();
    std::printf("fontcheck: %s\n", font ? "font loaded" : "no font");
    return font ? 0 : 1;
}
