#include "RunFilesDir.h"

#include "LogManager.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <unistd.h>
#include <vector>

namespace kvrun {

namespace {

bool isSoundFile(const std::string &name)
{
    const std::string ending = ".wav";
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

std::vector<std::string> runFileNames(bool withSounds)
{
    std::vector<std::string> names;
    DIR *run = opendir(runDir().c_str());
    if (!run)
        return names;
    while (dirent *entry = readdir(run)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == kv::LOG_FILE_NAME || (!withSounds && isSoundFile(name)))
            continue;
        names.push_back(name);
    }
    closedir(run);
    return names;
}

} // namespace

std::string runDir() { return KV_RUN_DIR; }

RunFilesDir::RunFilesDir(const std::string &prefix)
{
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd))
        previous = cwd;
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        return;
    if (chdir(pattern.c_str()) != 0) {
        rmdir(pattern.c_str());
        return;
    }
    dir = pattern;
}

RunFilesDir::~RunFilesDir()
{
    if (!previous.empty() && chdir(previous.c_str()) != 0)
        std::perror("chdir");
    remove();
}

bool RunFilesDir::ready() const { return !dir.empty(); }

const std::string &RunFilesDir::path() const { return dir; }

int RunFilesDir::linkRunFiles(bool withSounds) const
{
    if (!ready() || access(runDir().c_str(), R_OK) != 0)
        return -1;
    for (const std::string &name : runFileNames(withSounds)) {
        if (symlink((runDir() + "/" + name).c_str(), (dir + "/" + name).c_str()) != 0)
            return -1;
    }
    return 0;
}

void RunFilesDir::remove()
{
    if (dir.empty())
        return;
    // Tests leave read-only files and directories behind on purpose.
    const std::string command = "chmod -R u+w '" + dir + "' && rm -rf '" + dir + "'";
    if (std::system(command.c_str()) != 0)
        std::perror("rm");
    dir.clear();
}

} // namespace kvrun
