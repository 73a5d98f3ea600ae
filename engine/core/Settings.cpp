#include "Settings.h"

namespace kv {

std::string Settings::problem() const
{
    if (pictureWidth == 0 || pictureHeight == 0)
        return "the picture needs a width and a height of at least 1 pixel";
    if (columns < 1 || rows < 1)
        return "the grid needs at least 1 column and 1 row";
    if (!(gridPixelWidth > 0.0f) || !(gridPixelHeight > 0.0f))
        return "the grid needs a width and a height in pixels above 0";
    if (fontFile.empty())
        return "the font file has no name";
    if (logFile.empty())
        return "the log file has no name";
    if (frameTimeMs < 0)
        return "the frame time cannot be negative";
    return "";
}

namespace {
std::string &installedFont()
{
    static std::string path;
    return path;
}
} // namespace

const std::string &installedFontFile() { return installedFont(); }

bool noteInstalledFontFile(const char *path)
{
    installedFont() = path ? path : "";
    return true;
}

} // namespace kv
