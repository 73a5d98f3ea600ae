#include "Path.h"

#include <filesystem>

namespace kv {

std::string pathIn(const std::string &folder, const std::string &file)
{
    if (folder.empty() || file.empty())
        return file;
    return (std::filesystem::path(folder) / file).string();
}

} // namespace kv
