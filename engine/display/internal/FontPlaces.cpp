/*
 * Finds the file the font is loaded from, and names the places searched when it is missing.
 * fontFileFor keeps the resource folder's path unless the default font is asked for, an installed
 * copy is known and the resource folder lacks it. Only then does it build the candidate list with
 * packageFontPlaces and take the first that exists, leaving that list in places, the input
 * notFoundIn names.
 */
#include "FontPlaces.h"

#include "Path.h"
#include "Platform.h"
#include "Settings.h"

#include <filesystem>

namespace kv {

std::vector<std::string> packageFontPlaces(const std::string &fontName, const std::string &compiledPath)
{
    std::vector<std::string> places;
    const std::string program = readProgramFolder();
    // An empty program folder adds no place beside the program.
    if (!program.empty())
        places.push_back(pathIn(program, fontName));
    for (const std::string &folder : readDataFolders())
        places.push_back(pathIn(pathIn(folder, "kv"), fontName));
    places.push_back(compiledPath);
    return places;
}

std::string fontFileFor(const std::string &resourceFolder, const std::string &fontFile,
                        std::vector<std::string> &places)
{
    places.clear();
    const std::string path = pathIn(resourceFolder, fontFile);
    // The default font, missing from the resource folder, may come with the
    // installed engine, wherever it has gone since the game was built.
    std::error_code unknown;
    // An error from exists counts as absent, so the search runs.
    if (fontFile != Settings().fontFile || installedFontFile().empty()
        || std::filesystem::exists(pathOfUtf8(path), unknown))
        return path;
    places = packageFontPlaces(fontFile, installedFontFile());
    const std::string found = firstExisting(places);
    // When no place holds the font, the resource folder's path comes back and places stays filled.
    return found.empty() ? path : found;
}

std::string firstExisting(const std::vector<std::string> &places)
{
    for (const std::string &place : places) {
        std::error_code error;
        // A directory of that name does not count, and an error reads as absent.
        if (std::filesystem::is_regular_file(pathOfUtf8(place), error))
            return place;
    }
    return "";
}

std::string notFoundIn(const std::string &fontName, const std::vector<std::string> &places)
{
    std::string line = "kv: the font " + fontName + " is not in the resource folder, and not at";
    for (std::size_t i = 0; i < places.size(); ++i)
        line += (i == 0 ? " " : ", ") + places[i];
    return line + "\n";
}

} // namespace kv
