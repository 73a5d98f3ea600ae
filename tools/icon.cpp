// kv-icon: draws the game's desktop icon, the first frame of a sprite drawn as
// the game draws it (its coloured characters in the game's font, through the
// display's own cell drawing) on a black rounded square, the game's screen,
// and writes it as one PNG file for each size asked for.
//
//   kv-icon SPRITE FONT OUTPUT-PREFIX SIZE...    writes OUTPUT-PREFIX-SIZE.png
//
// Needs an X display for its render texture (scripts/with-display.sh gives a
// headless build one).

#include "CellBatch.h"
#include "Grid.h"
#include "ResourceManager.h"
#include "SfmlCompat.h"
#include "SfmlTestCompat.h"
#include "Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char *const SPRITE_LABEL = "icon";
// Each icon is drawn this many times larger and averaged down, so small
// sizes keep the glyphs' shapes as well as a few pixels can.
constexpr int SUPERSAMPLING = 8;
// The sprite's height as a share of the icon's.
constexpr float SPRITE_SHARE = 0.8f;
// The rounded square's corner radius as a share of the icon's size.
constexpr float CORNER_SHARE = 0.16f;
constexpr int LARGEST_SIZE = 1024;

/// An RGBA picture with straight (not premultiplied) alpha.
struct Picture {
    int size = 0; // square
    std::vector<std::uint8_t> rgba;

    std::uint8_t *at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * size + x) * 4]; }
    const std::uint8_t *at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * size + x) * 4]; }
};

/// Draws the frame's cells, centred, into a square render texture and reads the pixels back.
bool drawFrame(const kv::Frame &frame, kv::Color color, const sf::Font &font, int size, Picture &out)
{
    sf::RenderTexture texture;
    if (!kvtest::sfml::makeRenderTexture(texture, static_cast<unsigned>(size), static_cast<unsigned>(size)))
        return false;
    const float scale = SPRITE_SHARE * static_cast<float>(size) / (frame.getHeight() * kv::grid::cellHeight(1.0f));
    const float cellWidth = kv::grid::cellWidth(scale);
    const float cellHeight = kv::grid::cellHeight(scale);
    // The batch places cells in whole-cell units, so the centring offset is counted in cells too.
    const float left = (size - frame.getWidth() * cellWidth) / 2.0f / cellWidth;
    const float top = (size - frame.getHeight() * cellHeight) / 2.0f / cellHeight;

    kv::CellBatch batch(font);
    const std::string &characters = frame.getCharacters();
    for (int row = 0; row < frame.getHeight(); ++row)
        for (int column = 0; column < frame.getWidth(); ++column) {
            const char ch = characters[static_cast<std::size_t>(row * frame.getWidth() + column)];
            batch.drawDirectly(texture, left + column, top + row, cellWidth, cellHeight, ch, color);
        }
    texture.display();

    const sf::Image image = texture.getTexture().copyToImage();
    const std::uint8_t *pixels = image.getPixelsPtr();
    out.size = size;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(size) * size * 4);
    return true;
}

/// How much of the pixel (x, y) lies inside the rounded square filling the
/// picture, from 0 to 1, found by sampling the pixel on a 4 × 4 grid.
float insideRoundedSquare(int x, int y, int size)
{
    const float radius = CORNER_SHARE * static_cast<float>(size);
    const float low = radius, high = static_cast<float>(size) - radius;
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const float px = static_cast<float>(x) + (sx + 0.5f) / 4.0f;
            const float py = static_cast<float>(y) + (sy + 0.5f) / 4.0f;
            const float dx = std::max({low - px, px - high, 0.0f});
            const float dy = std::max({low - py, py - high, 0.0f});
            inside += dx * dx + dy * dy <= radius * radius ? 1 : 0;
        }
    return static_cast<float>(inside) / 16.0f;
}

/// Cuts the picture to the rounded square: pixels outside become transparent.
void cutToRoundedSquare(Picture &picture)
{
    for (int y = 0; y < picture.size; ++y)
        for (int x = 0; x < picture.size; ++x) {
            std::uint8_t *p = picture.at(x, y);
            p[3] = static_cast<std::uint8_t>(std::lround(p[3] * insideRoundedSquare(x, y, picture.size)));
        }
}

/// The picture made factor times smaller, each pixel the alpha-weighted mean of its block.
Picture shrink(const Picture &big, int factor)
{
    Picture small;
    small.size = big.size / factor;
    small.rgba.assign(static_cast<std::size_t>(small.size) * small.size * 4, 0);
    for (int y = 0; y < small.size; ++y)
        for (int x = 0; x < small.size; ++x) {
            double colour[3] = {0, 0, 0};
            double alpha = 0;
            for (int by = 0; by < factor; ++by)
                for (int bx = 0; bx < factor; ++bx) {
                    const std::uint8_t *p = big.at(x * factor + bx, y * factor + by);
                    for (int c = 0; c < 3; ++c)
                        colour[c] += p[c] * static_cast<double>(p[3]);
                    alpha += p[3];
                }
            std::uint8_t *q = small.at(x, y);
            for (int c = 0; c < 3; ++c)
                q[c] = alpha > 0 ? static_cast<std::uint8_t>(std::lround(colour[c] / alpha)) : 0;
            q[3] = static_cast<std::uint8_t>(std::lround(alpha / (factor * factor)));
        }
    return small;
}

bool save(const Picture &picture, const std::string &path)
{
    const sf::Image image = kvtest::sfml::imageFromPixels(static_cast<unsigned>(picture.size),
                                                          static_cast<unsigned>(picture.size), picture.rgba.data());
    return image.saveToFile(path);
}

int writeIcon(const kv::Sprite &sprite, const sf::Font &font, int size, const std::string &prefix)
{
    Picture big;
    if (!drawFrame(sprite.getFrame(0), sprite.getColor(), font, size * SUPERSAMPLING, big)) {
        std::fprintf(stderr, "kv-icon: cannot draw a %d-pixel picture\n", size * SUPERSAMPLING);
        return -1;
    }
    cutToRoundedSquare(big);
    const std::string path = prefix + "-" + std::to_string(size) + ".png";
    if (!save(shrink(big, SUPERSAMPLING), path)) {
        std::fprintf(stderr, "kv-icon: cannot write %s\n", path.c_str());
        return -1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fputs("usage: kv-icon SPRITE FONT OUTPUT-PREFIX SIZE...\n", stderr);
        return 2;
    }
    sf::Font font;
    if (!kv::sfml::openFont(font, argv[2])) {
        std::fprintf(stderr, "kv-icon: cannot read the font %s\n", argv[2]);
        return 1;
    }
    kv::ResourceManager &resources = kv::ResourceManager::instance();
    const kv::Sprite *sprite =
        resources.loadSprite(argv[1], SPRITE_LABEL) == 0 ? resources.getSprite(SPRITE_LABEL) : nullptr;
    if (!sprite || sprite->getFrameCount() < 1) {
        std::fprintf(stderr, "kv-icon: no picture in the sprite file %s\n", argv[1]);
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > LARGEST_SIZE) {
            std::fprintf(stderr, "kv-icon: %s is not an icon size (1 to %d)\n", argv[i], LARGEST_SIZE);
            return 2;
        }
        if (writeIcon(*sprite, font, size, argv[3]) != 0)
            return 1;
    }
    return 0;
}
