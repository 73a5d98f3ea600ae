#include "FontPlaces.h"

#include "Path.h"
#include "Platform.h"

#include <filesystem>

namespace kv {

std::vector<std::string> packageFontPlaces(const std::string &fontName, const std::string &compiledPath)
{
    std::vector<std::string> places;
    const std::string program = readProgramFolder();
    if (!program.empty())
        places.push_back(pathIn(program, fontName));
    for (const std::string &folder : readDataFolders())
        places.push_back(pathIn(pathIn(folder, "kv"), fontName));
    places.push_back(compiledPath);
    return places;
}

std::string firstExisting(const std::vector<std::string> &places)
{
    for (const std::string &place : places) {
        std::error_code error;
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
