#include "CommandLine.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char *USAGE = "usage: kavrin [--record FILE] [--replay FILE [--headless]]";

int refuse(const std::string &why)
{
    std::fprintf(stderr, "kavrin: %s\n%s\n", why.c_str(), USAGE);
    std::fflush(stderr);
    return -1;
}

} // namespace

int readCommandLine(int argc, const char *const *argv, SessionOptions &options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool takesFile = word == "--record" || word == "--replay";
        if (takesFile && i + 1 >= argc)
            return refuse(word + " needs a file name");
        if (word == "--record")
            options.recordFile = argv[++i];
        else if (word == "--replay")
            options.replayFile = argv[++i];
        else if (word == "--headless")
            options.headless = true;
        else
            return refuse("unknown argument \"" + word + "\"");
    }
    if (options.headless && options.replayFile.empty())
        return refuse("--headless is for replays: give --replay FILE");
    return 0;
}
