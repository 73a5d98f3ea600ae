#include "Path.h"

#include <filesystem>

namespace kv {

std::string pathIn(const std::string &folder, const std::string &file)
{
    if (folder.empty() || file.empty())
        return file;
    return (std::filesystem::path(folder) / file).string();
}

bool isPresentButNotRegularFile(const std::string &path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

} // namespace kv
