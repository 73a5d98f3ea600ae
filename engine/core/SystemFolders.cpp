/*
 * Both folder queries are passed straight to the platform layer's readers.
 */
#include "SystemFolders.h"

#include "Platform.h"

namespace kv {

std::string programFolder() { return readProgramFolder(); }

std::string userStateFolder() { return readUserStateFolder(); }

} // namespace kv
