#ifndef KV_GLYPH_ATLAS_H
#define KV_GLYPH_ATLAS_H

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Glyph.hpp>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kv {

/// The font's glyphs for any code point: the glyph itself when the font has
/// one, else a replacement that shows something is missing (U+FFFD, or '?'
/// in a font without it), the code point named once in the log.
class GlyphAtlas {
public:
    /// Glyphs come from font, which must outlive the atlas.
    explicit GlyphAtlas(const sf::Font &font);

    /// The bold glyph that shows the code point at a character size.
    [[nodiscard]] const sf::Glyph &glyphOf(char32_t code, unsigned size);

    /// True when the font has a glyph of its own for the code point.
    [[nodiscard]] bool fontHas(char32_t code);

    /// How far above the baseline a capital letter reaches at a character
    /// size: what a glyph is centred in its cell by.
    [[nodiscard]] float capitalHeight(unsigned size);

    /// The font was loaded anew: what it has is learnt again.
    void forget();

private:
    char32_t replacement();
    bool looksLikeMissingGlyph(char32_t code);

    const sf::Font &font; ///< Non-owning: the display's.
    enum : std::uint8_t { Unknown, Has, Lacks };
    static constexpr char32_t COMMON_CODE_POINTS = 0x10000;
    std::vector<std::uint8_t> common; ///< by code point below COMMON_CODE_POINTS
    std::unordered_map<char32_t, bool> rare;
    std::unordered_set<char32_t> named; ///< code points the log has named
    std::unordered_map<unsigned, float> capitals;
    char32_t replacementCode = 0;
};

} // namespace kv

#endif
