/*
 * Decodes and encodes UTF-8. decodeUtf8 reads one code point from a byte index, using readLead to
 * learn from the first byte how many continuation bytes follow and the narrower range the next
 * byte must lie in; a failure gives U+FFFD covering only the bytes that still fitted.
 * decodeUtf8Strictly refuses the text at the first U+FFFD not spelled in it, and appendUtf8 goes
 * the other way.
 */
#include "Utf8.h"

namespace kv {
namespace {

constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

bool isSurrogate(char32_t value) { return value >= 0xD800 && value <= 0xDFFF; }

/// U+FFFD written in the text itself, which reads as the replacement without being a fault.
bool spellsReplacement(std::string_view text, std::size_t at, Utf8Step step)
{
    return step.length == 3 && text.substr(at, 3) == "\xEF\xBF\xBD";
}

/// What a lead byte promises: how many continuation bytes follow, and the
/// range the first of them must lie in, which is how overlong forms,
/// surrogates and values above U+10FFFF are turned away at their second byte.
struct LeadByte {
    std::size_t continuations = 0;
    unsigned char firstLow = 0x80;
    unsigned char firstHigh = 0xBF;
    char32_t bits = 0;
};

bool readLead(unsigned char byte, LeadByte &lead)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        lead = LeadByte{1, 0x80, 0xBF, char32_t(byte & 0x1F)};
    else if (byte == 0xE0)
        lead = LeadByte{2, 0xA0, 0xBF, char32_t(byte & 0x0F)};
    else if (byte == 0xED)
        lead = LeadByte{2, 0x80, 0x9F, char32_t(byte & 0x0F)};
    else if (byte >= 0xE1 && byte <= 0xEF)
        lead = LeadByte{2, 0x80, 0xBF, char32_t(byte & 0x0F)};
    else if (byte == 0xF0)
        lead = LeadByte{3, 0x90, 0xBF, char32_t(byte & 0x07)};
    else if (byte == 0xF4)
        lead = LeadByte{3, 0x80, 0x8F, char32_t(byte & 0x07)};
    else if (byte >= 0xF1 && byte <= 0xF3)
        lead = LeadByte{3, 0x80, 0xBF, char32_t(byte & 0x07)};
    else
        return false;
    return true;
}

} // namespace

Utf8Step decodeUtf8(std::string_view text, std::size_t at)
{
    // The caller must keep at below text.size(); nothing here checks it.
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80)
        return Utf8Step{first, 1};
    LeadByte lead;
    // A first byte readLead does not take, such as a continuation byte, gives the default step:
    // one U+FFFD of one byte.
    if (!readLead(first, lead))
        return Utf8Step{};
    char32_t codePoint = lead.bits;
    std::size_t length = 1;
    for (std::size_t i = 0; i < lead.continuations; ++i, ++length) {
        // A sequence cut off by the end covers what was read: E4 B8 at the end of the text reads
        // as one U+FFFD of length 2.
        if (at + length >= text.size())
            return Utf8Step{REPLACEMENT_CHARACTER, length};
        const auto byte = static_cast<unsigned char>(text[at + length]);
        const unsigned char low = i == 0 ? lead.firstLow : 0x80;
        const unsigned char high = i == 0 ? lead.firstHigh : 0xBF;
        // The byte that breaks the sequence is not counted in length, so the next step starts at
        // it.
        if (byte < low || byte > high)
            return Utf8Step{REPLACEMENT_CHARACTER, length};
        // Each continuation adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return Utf8Step{codePoint, length};
}

bool decodeUtf8Strictly(std::string_view text, std::u32string &codePoints)
{
    codePoints.clear();
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decodeUtf8(text, at);
        // A U+FFFD that the text itself spells out is kept; any other one means a fault, and the
        // whole text is refused.
        if (step.codePoint == REPLACEMENT_CHARACTER && !spellsReplacement(text, at, step))
            return false;
        codePoints += step.codePoint;
        at += step.length;
    }
    return true;
}

void appendUtf8(char32_t codePoint, std::string &text)
{
    if (codePoint > LAST_CODE_POINT || isSurrogate(codePoint))
        codePoint = REPLACEMENT_CHARACTER;
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // Two bytes for values below 0x800: 0xE9 is written as C3 A9.
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace kv
