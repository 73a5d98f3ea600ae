#include "GlyphAtlas.h"

#include "LogManager.h"
#include "SfmlCompat.h"

namespace kv {

namespace {

// A noncharacter: no font maps it, so the font answers it with its missing-glyph box.
constexpr char32_t NEVER_A_GLYPH = 0xffff;
constexpr char32_t REPLACEMENT_CHARACTER = 0xfffd;
constexpr char32_t PLAIN_REPLACEMENT = '?';
// Glyphs are compared at a size large enough that two glyphs alike in it are one glyph.
constexpr unsigned PROBE_SIZE = 32;
// What a font without an 'H' is taken to have, in character sizes.
constexpr float USUAL_CAPITAL_HEIGHT = 0.73f;

bool sameBox(const sf::Glyph &a, const sf::Glyph &b)
{
    using namespace sfml;
    return a.advance == b.advance && rectLeft(a.bounds) == rectLeft(b.bounds) && rectTop(a.bounds) == rectTop(b.bounds)
           && rectWidth(a.bounds) == rectWidth(b.bounds) && rectHeight(a.bounds) == rectHeight(b.bounds);
}

bool samePixels(const sf::Image &page, const sf::IntRect &a, const sf::IntRect &b)
{
    using namespace sfml;
    for (int y = 0; y < rectHeight(a); ++y)
        for (int x = 0; x < rectWidth(a); ++x)
            if (pixelOf(page, static_cast<unsigned>(rectLeft(a) + x), static_cast<unsigned>(rectTop(a) + y))
                != pixelOf(page, static_cast<unsigned>(rectLeft(b) + x), static_cast<unsigned>(rectTop(b) + y)))
                return false;
    return true;
}

} // namespace

GlyphAtlas::GlyphAtlas(const sf::Font &font) : font(font) {}

bool GlyphAtlas::looksLikeMissingGlyph(char32_t code)
{
    // SFML gives no way to ask the font for a code point; a code point it
    // lacks is drawn with the glyph the font keeps for what it lacks, so a
    // glyph of just that shape and those pixels is that one.
    const sf::Glyph &glyph = font.getGlyph(code, PROBE_SIZE, false);
    const sf::Glyph &missing = font.getGlyph(NEVER_A_GLYPH, PROBE_SIZE, false);
    if (!sameBox(glyph, missing))
        return false;
    const sf::Image page = font.getTexture(PROBE_SIZE).copyToImage();
    return samePixels(page, glyph.textureRect, missing.textureRect);
}

bool GlyphAtlas::fontHas(char32_t code)
{
    // Every cell asks: the common code points are answered from a flat table.
    if (code < COMMON_CODE_POINTS) {
        if (common.empty())
            common.assign(COMMON_CODE_POINTS, Unknown);
        std::uint8_t &state = common[code];
        if (state == Unknown)
            state = looksLikeMissingGlyph(code) ? Lacks : Has;
        return state == Has;
    }
    const auto found = rare.find(code);
    if (found != rare.end())
        return found->second;
    const bool has = !looksLikeMissingGlyph(code);
    rare.emplace(code, has);
    return has;
}

char32_t GlyphAtlas::replacement()
{
    if (replacementCode == 0)
        replacementCode = fontHas(REPLACEMENT_CHARACTER) ? REPLACEMENT_CHARACTER : PLAIN_REPLACEMENT;
    return replacementCode;
}

const sf::Glyph &GlyphAtlas::glyphOf(char32_t code, unsigned size)
{
    if (fontHas(code))
        return font.getGlyph(code, size, true);
    if (named.insert(code).second)
        LogManager::instance().log("Warning: the font has no glyph for U+%04X: it shows as U+%04X.\n",
                                   static_cast<unsigned>(code), static_cast<unsigned>(replacement()));
    return font.getGlyph(replacement(), size, true);
}

float GlyphAtlas::capitalHeight(unsigned size)
{
    const auto found = capitals.find(size);
    if (found != capitals.end())
        return found->second;
    float height = USUAL_CAPITAL_HEIGHT * static_cast<float>(size);
    if (fontHas('H'))
        height = -sfml::rectTop(font.getGlyph('H', size, true).bounds);
    capitals.emplace(size, height);
    return height;
}

void GlyphAtlas::forget()
{
    common.clear();
    rare.clear();
    named.clear();
    capitals.clear();
    replacementCode = 0;
}

} // namespace kv
