#include "CommandLine.h"

#include "ReplayArguments.h"
#include "Settings.h"

#include <cstdio>

namespace {

// Some ten hours of play: a bug report's session is far shorter.
constexpr unsigned long LAST_SESSION_LIMIT = 16ul * 1024 * 1024;

constexpr const char *USAGE = "usage: kavrin [--record FILE] [--replay FILE [--headless]]";

int showUsage()
{
    std::fprintf(stderr, "%s\n", USAGE);
    std::fflush(stderr);
    return -1;
}

} // namespace

int readCommandLine(int argc, char **argv, SessionOptions &options)
{
    kv::Settings settings;
    if (kv::takeReplayArguments(argc, argv, settings) != 0)
        return showUsage();
    if (argc > 1) {
        std::fprintf(stderr, "kavrin: unknown argument \"%s\"\n", argv[1]);
        return showUsage();
    }
    options.recordFile = settings.recordFile;
    options.replayFile = settings.replayFile;
    options.headless = settings.headless;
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
