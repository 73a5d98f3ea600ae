#ifndef KV_PATH_H
#define KV_PATH_H

#include <string>

namespace kv {

/// Where a file named by a game lies: a relative name inside folder, an
/// absolute one, or any name when folder is empty, as it is.
[[nodiscard]] std::string pathIn(const std::string &folder, const std::string &file);

} // namespace kv

#endif
