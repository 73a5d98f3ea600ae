/*
 * Sets up a working directory for the benchmarks: a fresh temporary directory holding a symbolic
 * link to each entry of KV_RUN_DIR except the log file. enterRunFilesDir builds it on its first
 * call and caches the result. At process exit, the static RunFilesDir's destructor removes the
 * links, the log and the directory.
 */
#include "BenchRunFiles.h"

#include "LogManager.h"

#include <cstdlib>
#include <dirent.h>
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
        // Set only after chdir succeeds, so an empty dir tells the destructor there is nothing to
        // remove.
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
        // The log is not linked, so any log written here is a real file and is removed too.
        unlink((dir + "/" + kv::LOG_FILE_NAME).c_str());
        rmdir(dir.c_str());
    }

private:
    std::string dir;
    std::vector<std::string> links;
};

} // namespace

bool enterRunFilesDir()
{
    static RunFilesDir runFiles;
    static const bool entered = runFiles.enter();
    return entered;
}
