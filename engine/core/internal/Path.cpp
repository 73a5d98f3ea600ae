/*
 * Converts between UTF-8 strings and filesystem paths, joins game file names to folders, and tells
 * apart regular files from other things at a path.
 */
#include "Path.h"

#include <filesystem>

namespace kv {

std::filesystem::path pathOfUtf8(const std::string &name)
{
#if defined(__cpp_char8_t)
    // From C++20 on, u8path is deprecated, so the bytes are copied unchanged into a u8string and
    // the path is built from that.
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
    return std::filesystem::u8path(name);
#endif
}

std::string utf8Of(const std::filesystem::path &path)
{
    const auto name = path.u8string();
    return std::string(name.begin(), name.end());
}

std::string pathIn(const std::string &folder, const std::string &file)
{
    // An empty folder or file leaves the name as given; operator/ also yields the file alone when
    // it is absolute.
    if (folder.empty() || file.empty())
        return file;
    return utf8Of(pathOfUtf8(folder) / pathOfUtf8(file));
}

bool isPresentButNotRegularFile(const std::string &path)
{
    // The error_code overload reports a failed lookup here instead of throwing; a failed status
    // does not count as existing, so the result is then false.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(pathOfUtf8(path), error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

} // namespace kv
