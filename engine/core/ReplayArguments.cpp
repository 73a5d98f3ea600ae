#include "ReplayArguments.h"

#include <cstdio>
#include <string>
#include <vector>

namespace kv {

namespace {

/// The program's name as a player types it: no folder, no ".exe". Plain string
/// work: a path's conversions may throw on a name the system's code page lacks.
std::string programName(int argc, char **argv)
{
    std::string name = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    const std::size_t folderEnd = name.find_last_of("/\\");
    if (folderEnd != std::string::npos)
        name.erase(0, folderEnd + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name.empty() ? "game" : name;
}

int refuse(const std::string &program, const std::string &why)
{
    std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
    std::fflush(stderr);
    return -1;
}

} // namespace

int takeReplayArguments(int &argc, char **argv, Settings &settings)
{
    const std::string program = programName(argc, argv);
    Settings taken = settings;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string word = i > 0 ? argv[i] : "";
        const bool takesFile = word == "--record" || word == "--replay";
        if (takesFile && i + 1 >= argc)
            return refuse(program, word + " needs a file name");
        if (word == "--record")
            taken.recordFile = argv[++i];
        else if (word == "--replay")
            taken.replayFile = argv[++i];
        else if (word == "--headless")
            taken.headless = true;
        else
            rest.push_back(argv[i]);
    }
    if (taken.headless && taken.replayFile.empty())
        return refuse(program, "--headless is for replays: give --replay FILE");
    settings = taken;
    for (std::size_t i = 0; i < rest.size(); ++i)
        argv[i] = rest[i];
    argc = static_cast<int>(rest.size());
    argv[argc] = nullptr; // where the system ends argv
    return 0;
}

} // namespace kv
