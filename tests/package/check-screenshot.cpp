// Checks a screenshot of a text-cell game for what the toolkit promises it
// can show: many colours, cells with backgrounds that are not black, in many
// colours themselves (the smoothed edges of eight colours of glyph on black
// give hundreds of colours of pixel alone), and box-drawing lines that join
// from cell to cell.
//   kv-check-screenshot FILE CELL_WIDTH CELL_HEIGHT RRGGBB LENGTH
// A frame's line in colour RRGGBB must run unbroken over LENGTH pixels of one
// pixel row. Prints what it found; exits 0 when all holds, 1 when not, 2 when
// the file cannot be read.

#include "SfmlTestCompat.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t FEWEST_COLOURS = 64;
constexpr std::size_t FEWEST_BACKGROUND_CELLS = 100;
// Anti-aliasing never touches the middle of a line's stroke; rounding may.
constexpr int LEVELS_OF_ROUNDING = 2;

std::vector<sf::Color> pixels(const sf::Image &image)
{
    std::vector<sf::Color> all;
    for (unsigned y = 0; y < image.getSize().y; ++y)
        for (unsigned x = 0; x < image.getSize().x; ++x)
            all.push_back(kvtest::sfml::pixelAt(image, x, y));
    return all;
}

/// The background of every cell whose background is one colour, not black,
/// at two opposite corners. The corners lie inside the cell wherever in its
/// place its background sits.
std::vector<sf::Color> cellBackgrounds(const sf::Image &image, float cellWidth, float cellHeight)
{
    const int columns = static_cast<int>(static_cast<float>(image.getSize().x) / cellWidth);
    const int rows = static_cast<int>(static_cast<float>(image.getSize().y) / cellHeight) - 1;
    std::vector<sf::Color> backgrounds;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const float left = cellWidth * static_cast<float>(column), top = cellHeight * static_cast<float>(row);
            const sf::Color a =
                kvtest::sfml::pixelAt(image, static_cast<int>(left) + 1, static_cast<int>(top + cellHeight / 5) + 1);
            const sf::Color b = kvtest::sfml::pixelAt(image, static_cast<int>(left + cellWidth * 0.9f) - 2,
                                                      static_cast<int>(top + cellHeight) - 2);
            if (a == b && a != sf::Color::Black)
                backgrounds.push_back(a);
        }
    return backgrounds;
}

std::size_t distinct(const std::vector<sf::Color> &colours)
{
    std::set<std::uint32_t> seen;
    for (const sf::Color &colour : colours)
        seen.insert(colour.toInteger());
    return seen.size();
}

bool near(const sf::Color &a, const sf::Color &b)
{
    return std::abs(a.r - b.r) <= LEVELS_OF_ROUNDING && std::abs(a.g - b.g) <= LEVELS_OF_ROUNDING
           && std::abs(a.b - b.b) <= LEVELS_OF_ROUNDING;
}

/// The longest run of pixels of one row in the colour.
int longestRun(const sf::Image &image, const sf::Color &colour)
{
    int longest = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        int run = 0;
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            run = near(kvtest::sfml::pixelAt(image, x, y), colour) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s FILE CELL_WIDTH CELL_HEIGHT RRGGBB LENGTH\n", argv[0]);
        return 2;
    }
    sf::Image image;
    if (!image.loadFromFile(argv[1])) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    const float cellWidth = std::strtof(argv[2], nullptr), cellHeight = std::strtof(argv[3], nullptr);
    const unsigned long rgb = std::strtoul(argv[4], nullptr, 16);
    const sf::Color line(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                         static_cast<std::uint8_t>(rgb));
    const int length = std::atoi(argv[5]);

    const std::size_t colours = distinct(pixels(image));
    const std::vector<sf::Color> backgrounds = cellBackgrounds(image, cellWidth, cellHeight);
    const std::size_t backgroundColours = distinct(backgrounds);
    const int run = longestRun(image, line);
    std::printf("%s: %u x %u pixels, %zu colours; %zu cells with a background not black, in %zu colours;"
                " a line of %s %d pixels long\n",
                argv[1], image.getSize().x, image.getSize().y, colours, backgrounds.size(), backgroundColours, argv[4],
                run);
    bool good = true;
    if (colours < FEWEST_COLOURS || backgroundColours < FEWEST_COLOURS) {
        std::printf("FAIL: fewer than %zu colours of background\n", FEWEST_COLOURS);
        good = false;
    }
    if (backgrounds.size() < FEWEST_BACKGROUND_CELLS) {
        std::printf("FAIL: fewer than %zu cells with a background not black\n", FEWEST_BACKGROUND_CELLS);
        good = false;
    }
    if (run < length) {
        std::printf("FAIL: no line of %s runs %d pixels unbroken\n", argv[4], length);
        good = false;
    }
    return good ? 0 : 1;
}
