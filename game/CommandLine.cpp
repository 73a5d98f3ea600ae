#include "CommandLine.h"

#include <cstdio>
#include <string>

namespace {

// Some ten hours of play: a bug report's session is far shorter.
constexpr unsigned long LAST_SESSION_LIMIT = 16ul * 1024 * 1024;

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

void keepLastSession(const GameFolders &folders, SessionOptions &options)
{
    // Only an installed game keeps its log apart from its files, in the state folder.
    const bool installed = !folders.log.empty() && folders.log != folders.files;
    if (!installed || !options.recordFile.empty() || !options.replayFile.empty())
        return;
    options.recordFile = folders.log + "/" + LAST_SESSION_FILE;
    options.recordFileLimit = LAST_SESSION_LIMIT;
}
