#ifndef KV_PATH_H
#define KV_PATH_H

#include <filesystem>
#include <string>

namespace kv {

/// A path from a UTF-8 name. Names are UTF-8 on every system; the plain
/// constructor would read them in Windows' ANSI code page.
[[nodiscard]] std::filesystem::path pathOfUtf8(const std::string &name);

/// A path's name in UTF-8, whichever C++ standard the engine is built with
/// (from C++20 on, u8string() gives char8_t).
[[nodiscard]] std::string utf8Of(const std::filesystem::path &path);

/// Where a file named by a game lies: a relative name inside folder, an
/// absolute one, or any name when folder is empty, as it is.
[[nodiscard]] std::string pathIn(const std::string &folder, const std::string &file);

/// True when something is found at path that is not a regular file (or a link
/// to one): a folder, a FIFO, a device. Resources are read only from regular
/// files: opening a FIFO waits for a writer that may never come, and a device
/// may never end.
[[nodiscard]] bool isPresentButNotRegularFile(const std::string &path);

} // namespace kv

#endif
