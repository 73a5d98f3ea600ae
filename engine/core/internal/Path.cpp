#include "Path.h"

#include <filesystem>

namespace kv {

std::string pathIn(const std::string &folder, const std::string &file)
{
    if (folder.empty() || file.empty())
        return file;
    // Names are UTF-8 on every system; the plain constructor and string() would
    // read and write them in Windows' ANSI code page.
    return (std::filesystem::u8path(folder) / std::filesystem::u8path(file)).u8string();
}

bool isPresentButNotRegularFile(const std::string &path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

} // namespace kv
