#include "PngFile.h"

#include "Path.h"
#include "SfmlCompat.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kv {

namespace {

bool endsInPng(const std::string &file)
{
    const std::string ending = ".png";
    if (file.size() <= ending.size())
        return false;
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(file[file.size() - ending.size() + i])) != ending[i])
            return false;
    return true;
}

/// Why no file can be made at the path: the folder it would go in, or the
/// system's own reason. Opening the file for writing makes it, empty.
std::string whyNotWritable(const std::filesystem::path &path)
{
    std::error_code unknown;
    if (std::filesystem::is_directory(path, unknown))
        return "it is a folder";
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, unknown))
        return "the folder " + utf8Of(folder) + " does not exist";
    errno = 0;
    std::ofstream probe(path, std::ios::binary | std::ios::trunc);
    if (probe)
        return "";
    const int error = errno;
    return error != 0 ? std::string(std::strerror(error)) : "it cannot be opened for writing";
}

/// Saves through SFML, whose own complaint, on its error stream, says less
/// than the caller's message will.
bool saveQuietly(const sf::Image &image, const std::string &file)
{
    std::ostringstream told;
    std::streambuf *const previous = sf::err().rdbuf(told.rdbuf());
    const bool saved = sfml::saveImage(image, file);
    sf::err().rdbuf(previous);
    return saved;
}

} // namespace

std::string writePng(const sf::Image &image, const std::string &file)
{
    if (file.empty())
        return "no file name was given";
    if (!endsInPng(file))
        return "its name does not end in .png";
    const std::filesystem::path path = pathOfUtf8(file);
    const std::string why = whyNotWritable(path);
    if (!why.empty())
        return why;
    if (saveQuietly(image, file))
        return "";
    std::error_code unknown;
    std::filesystem::remove(path, unknown);
    return "the PNG encoder failed";
}

} // namespace kv
