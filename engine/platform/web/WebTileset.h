#ifndef KV_WEB_TILESET_H
#define KV_WEB_TILESET_H

#include "TileSheet.h"

#include <string>

namespace kv::web {

/// Reads a tileset's PNG into the sheet: true, or false with the reason it is
/// refused in why. largestSide is the longest side the page's textures may have.
[[nodiscard]] bool readTileset(const std::string &path, unsigned largestSide, TileSheet &sheet, std::string &why);

} // namespace kv::web

#endif
