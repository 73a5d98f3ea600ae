/*
 * Gives a test its own scratch working directory with the build's run files linked in, and removes
 * it afterwards. The constructor records the current directory, makes a uniquely named folder
 * under the system temp directory and enters it. On any failure dir stays empty; ready() reports
 * that, and linkRunFiles and remove check it first. linkRunFiles lists the run directory, skips
 * the log and optionally the sounds, and links or copies each file. The destructor returns to the
 * recorded directory before remove deletes the folder.
 */
#include "RunFilesDir.h"

#include "LogManager.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace kvrun {

namespace {

bool isSoundFile(const std::string &name)
{
    const std::string ending = ".wav";
    // The size check keeps the start offset from going below zero, so a name shorter than ".wav",
    // such as "a.w", simply fails.
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

std::vector<std::string> runFileNames(bool withSounds)
{
    std::vector<std::string> names;
    std::error_code error;
    // With an error_code, an unreadable run directory yields an end iterator, so the loop runs
    // zero times and the list comes back empty.
    for (const fs::directory_entry &entry : fs::directory_iterator(runDir(), error)) {
        const std::string name = entry.path().filename().string();
        if (name == kv::LOG_FILE_NAME || (!withSounds && isSoundFile(name)))
            continue;
        names.push_back(name);
    }
    return names;
}

// A directory of a name nobody else holds, as mkdtemp makes: 0, or -1.
int makeUniqueDir(const std::string &prefix, std::string &made)
{
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 pick(seed());
    // sizeof counts the terminating zero, so the top index is sizeof - 2 (35), which keeps the
    // terminator out of names.
    std::uniform_int_distribution<std::size_t> letter(0, sizeof LETTERS - 2);
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    if (error)
        return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix + "-";
        for (int i = 0; i < 6; ++i)
            name += LETTERS[letter(pick)];
        const fs::path candidate = temp / name;
        // create_directory returns false with no error when the name is taken, so another name is
        // tried, up to 100 in all; a real error stops at once with -1.
        if (fs::create_directory(candidate, error)) {
            made = candidate.generic_string();
            return 0;
        }
        if (error)
            return -1;
    }
    return -1;
}

// A link where the system allows one (Windows asks for a privilege), a copy otherwise.
int linkOrCopy(const fs::path &from, const fs::path &to)
{
    std::error_code error;
    fs::create_symlink(from, to, error);
    if (!error)
        return 0;
    fs::copy_file(from, to, error);
    return error ? -1 : 0;
}

} // namespace

std::string runDir() { return KV_RUN_DIR; }

RunFilesDir::RunFilesDir(const std::string &prefix)
{
    std::error_code error;
    // On failure previous is empty, and the destructor then leaves the working directory alone.
    previous = fs::current_path(error).string();
    std::string made;
    if (makeUniqueDir(prefix, made) != 0)
        return;
    fs::current_path(made, error);
    if (error) {
        // The folder is removed again if it cannot be entered, and dir stays empty, so ready() is
        // false.
        fs::remove(made, error);
        return;
    }
    dir = made;
}

RunFilesDir::~RunFilesDir()
{
    std::error_code error;
    if (!previous.empty())
        fs::current_path(previous, error);
    if (error)
        std::fprintf(stderr, "chdir %s: %s\n", previous.c_str(), error.message().c_str());
    remove();
}

bool RunFilesDir::ready() const { return !dir.empty(); }

const std::string &RunFilesDir::path() const { return dir; }

int RunFilesDir::linkRunFiles(bool withSounds) const
{
    std::error_code error;
    if (!ready() || !fs::is_directory(runDir(), error))
        return -1;
    for (const std::string &name : runFileNames(withSounds)) {
        if (linkOrCopy(fs::path(runDir()) / name, fs::path(dir) / name) != 0)
            return -1;
    }
    return 0;
}

void RunFilesDir::remove()
{
    if (dir.empty())
        return;
    // Tests leave read-only files and directories behind on purpose.
    std::error_code error;
    // Owner rights are added so the walk can enter read-only directories and remove_all can delete
    // their contents. Links are skipped because permissions would otherwise change their targets.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator entry(dir, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (!entry->is_symlink(ignored))
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(dir, error);
    if (error)
        std::fprintf(stderr, "rm %s: %s\n", dir.c_str(), error.message().c_str());
    // With dir cleared, a later call does nothing, such as the destructor's call after an explicit
    // remove.
    dir.clear();
}

} // namespace kvrun
