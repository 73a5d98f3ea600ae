/*
 * Checks a Settings for values the engine cannot use, and keeps the installed package's font path
 * in a function-local static, which exists on first use even when another file's static
 * initialiser calls noteInstalledFontFile() first.
 */
#include "Settings.h"

#include <cmath>
#include <utility>

namespace kv {

namespace {
/// Not NaN, not infinite, and above 0.
bool usableLength(float pixels) { return std::isfinite(pixels) && pixels > 0.0f; }
} // namespace

std::string Settings::problem() const
{
    // Zero sides are caught here first, so the size check below reports only sides above
    // MAX_PICTURE_SIDE: a width of 20000 gives "pictureWidth is 20000 pixels, more than a window
    // can be (at most 16384)".
    if (pictureWidth == 0 || pictureHeight == 0)
        return "the picture needs a width and a height of at least 1 pixel";
    for (const auto &[name, side] :
         {std::pair{"pictureWidth", pictureWidth}, std::pair{"pictureHeight", pictureHeight}})
        if (side > MAX_PICTURE_SIDE)
            return std::string(name) + " is " + std::to_string(side) + " pixels, more than a window can be (at most "
                   + std::to_string(MAX_PICTURE_SIDE) + ")";
    if (columns < 1 || rows < 1)
        return "the grid needs at least 1 column and 1 row";
    // Each check returns at once, so only the first unusable value in this order is named.
    if (!usableLength(gridPixelWidth) || !usableLength(gridPixelHeight))
        return "the grid needs a finite width and height in pixels above 0";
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
    // A null path records an empty name, which installedFontFile() reports as none known; the
    // constant true lets the header call this from a namespace-scope initialiser.
    installedFont() = path ? path : "";
    return true;
}

} // namespace kv
