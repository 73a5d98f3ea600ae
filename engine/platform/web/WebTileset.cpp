/*
 * Reads a tileset PNG into a TileSheet: the sheet's own file check runs first, then stb_image
 * decodes the file as 8-bit RGBA, and the sheet takes the pixels and may still refuse them, with
 * the reason in why.
 */
#include "WebTileset.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <memory>

namespace kv::web {

bool readTileset(const std::string &path, unsigned largestSide, TileSheet &sheet, std::string &why)
{
    // Emptied first, so that any refusal leaves no earlier tileset in the sheet.
    sheet.forget();
    why = TileSheet::refusalOfFile(path);
    if (!why.empty())
        return false;
    int width = 0, height = 0, channels = 0;
    constexpr int RGBA = 4;
    // Asking for four channels gives RGBA whatever the file holds; the deleter frees the pixels on
    // every return, after take has read them.
    const std::unique_ptr<stbi_uc, void (*)(void *)> pixels(stbi_load(path.c_str(), &width, &height, &channels, RGBA),
                                                            stbi_image_free);
    if (!pixels) {
        why = "it is not an image the page can read (a PNG of 16 x 16 tiles)";
        return false;
    }
    return sheet.take(path, pixels.get(), static_cast<unsigned>(width), static_cast<unsigned>(height), largestSide,
                      why);
}

} // namespace kv::web
