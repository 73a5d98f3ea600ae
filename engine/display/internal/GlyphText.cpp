/*
 * Converts between code points and UTF-8. appendUtf8 writes one code point as one to four bytes,
 * and decodeUtf8Strictly reads a whole string, returning false at the first malformed sequence.
 * Both use the same surrogate and range checks. The decoder asks leadOf for each sequence's
 * length, payload bits and smallest allowed value.
 */
#include "GlyphText.h"

namespace kv {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

bool isSurrogate(char32_t value) { return value >= 0xD800 && value <= 0xDFFF; }

/// Bytes the sequence led by this byte takes, with the smallest value a
/// sequence of that length may carry; 0 for a byte that cannot lead.
struct Lead {
    int length;
    char32_t bits;
    char32_t least;
};

// Masks off the length marker to keep the payload bits: 0xC3 gives length 2, bits 0x03, least
// 0x80.
Lead leadOf(unsigned char byte)
{
    if (byte < 0x80)
        return Lead{1, byte, 0};
    if ((byte & 0xE0) == 0xC0)
        return Lead{2, char32_t(byte & 0x1F), 0x80};
    if ((byte & 0xF0) == 0xE0)
        return Lead{3, char32_t(byte & 0x0F), 0x800};
    if ((byte & 0xF8) == 0xF0)
        return Lead{4, char32_t(byte & 0x07), 0x10000};
    // Continuation bytes 0x80–0xBF and bytes 0xF8–0xFF cannot start a sequence.
    return Lead{0, 0, 0};
}

} // namespace

void appendUtf8(char32_t glyph, std::string &text)
{
    if (glyph > LAST_CODE_POINT || isSurrogate(glyph))
        glyph = REPLACEMENT;
    if (glyph < 0x80) {
        text += static_cast<char>(glyph);
    } else if (glyph < 0x800) {
        // U+00E9: 0xE9 >> 6 is 3, giving 0xC3, then 0xE9 & 0x3F is 0x29, giving 0xA9.
        text += static_cast<char>(0xC0 | (glyph >> 6));
        text += static_cast<char>(0x80 | (glyph & 0x3F));
    } else if (glyph < 0x10000) {
        text += static_cast<char>(0xE0 | (glyph >> 12));
        text += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (glyph & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (glyph >> 18));
        text += static_cast<char>(0x80 | ((glyph >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (glyph & 0x3F));
    }
}

bool decodeUtf8Strictly(std::string_view text, std::u32string &glyphs)
{
    glyphs.clear();
    for (std::size_t i = 0; i < text.size();) {
        const Lead lead = leadOf(static_cast<unsigned char>(text[i]));
        // Checked before the loop reads the continuation bytes, so text[i + k] stays in range.
        if (lead.length == 0 || text.size() - i < static_cast<std::size_t>(lead.length))
            return false;
        char32_t value = lead.bits;
        for (int k = 1; k < lead.length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        // The least bound rejects overlong forms: C0 80 decodes to 0, below 0x80.
        if (value < lead.least || value > LAST_CODE_POINT || isSurrogate(value))
            return false;
        glyphs += value;
        i += static_cast<std::size_t>(lead.length);
    }
    return true;
}

} // namespace kv
