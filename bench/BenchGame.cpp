#include "BenchGame.h"

#include "Checkpoint.h"
#include "GameSetup.h"
#include "GameStart.h"

#include "GameManager.h"
#include "LogManager.h"
#include "WorldManager.h"

#include <cstdlib>
#include <dirent.h>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class RunFilesDir {
public:
    bool enter()
    {
        char pattern[] = "/tmp/kv-bench-XXXXXX";
        const char *made = mkdtemp(pattern);
        if (!made || chdir(made) != 0)
            return false;
        dir = made;
        DIR *run = opendir(KV_RUN_DIR);
        if (!run)
            return false;
        while (dirent *entry = readdir(run)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name != kv::LOG_FILE_NAME
                && symlink((std::string(KV_RUN_DIR) + "/" + name).c_str(), name.c_str()) == 0)
                links.push_back(name);
        }
        closedir(run);
        return true;
    }

    ~RunFilesDir()
    {
        if (dir.empty())
            return;
        for (const std::string &name : links)
            unlink((dir + "/" + name).c_str());
        unlink((dir + "/" + kv::LOG_FILE_NAME).c_str());
        rmdir(dir.c_str());
    }

private:
    std::string dir;
    std::vector<std::string> links;
};

constexpr int FRAMES_PER_LEVEL = 300;

/// The start screen, P, and three level changes, as the player would reach level 4.
void buildLevelFour()
{
    kv::WorldManager &world = kv::WorldManager::instance();
    world.stop();
    (void)world.start();
    world.setBoundary(kv::Box(kv::Vector(0, 0), 160, 100));
    GameStart *start = new GameStart;
    start->startGame();
    Checkpoint *checkpoint = nullptr;
    const kv::ObjectList objects = world.getAllObjects();
    for (int i = 0; i < objects.getCount(); ++i) {
        if (objects.at(i)->getType() == "Checkpoint")
            checkpoint = static_cast<Checkpoint *>(objects.at(i));
    }
    for (int level = 1; level < 4 && checkpoint; ++level)
        checkpoint->nextLevel();
}

} // namespace

bool enterRunFilesDir()
{
    static RunFilesDir runFiles;
    static const bool entered = runFiles.enter();
    return entered;
}

bool loadGameOnce()
{
    static const bool loaded = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (!enterRunFilesDir())
            return false;
        if (kv::LogManager::instance().start() != 0)
            return false;
        loadResources();
        return true;
    }();
    return loaded;
}

void runLevelFourFrames(benchmark::State &state)
{
    kv::GameManager &game = kv::GameManager::instance();
    // The game's diagnostics would bury the report.
    std::cout.setstate(std::ios::badbit);
    int frames = 0;
    for (auto _ : state) {
        if (frames % FRAMES_PER_LEVEL == 0) {
            state.PauseTiming();
            buildLevelFour();
            state.ResumeTiming();
        }
        game.runFrame();
        ++frames;
    }
    std::cout.clear();
    state.counters["objects"] = kv::WorldManager::instance().getAllObjects().getCount();
}
