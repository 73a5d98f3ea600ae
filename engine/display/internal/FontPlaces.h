#ifndef KV_FONT_PLACES_H
#define KV_FONT_PLACES_H

#include <string>
#include <vector>

namespace kv {

/// Where the font an installed kv package brings is looked for, in order, for
/// a game that asks for the default font and whose resource folder has none:
/// beside the program, in kv/ of each of the system's data folders, and last at
/// the path the package had when the game was built (compiledPath), which
/// a moved package or a game shipped without it no longer holds.
[[nodiscard]] std::vector<std::string> packageFontPlaces(const std::string &fontName, const std::string &compiledPath);

/// The font file a game with these settings draws with: fontFile in the
/// resource folder; or, when it asks for the default font and its resource
/// folder has none, the first of packageFontPlaces() that holds it (still the
/// resource folder's path when none does). places is left holding where the
/// package's font was looked for, empty when it was not.
[[nodiscard]] std::string fontFileFor(const std::string &resourceFolder, const std::string &fontFile,
                                      std::vector<std::string> &places);

/// The first of the places that holds a file; empty when none does.
[[nodiscard]] std::string firstExisting(const std::vector<std::string> &places);

/// One line saying that none of the places holds the font, naming them all.
[[nodiscard]] std::string notFoundIn(const std::string &fontName, const std::vector<std::string> &places);

} // namespace kv

#endif
