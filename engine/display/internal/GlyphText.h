#ifndef KV_GLYPH_TEXT_H
#define KV_GLYPH_TEXT_H

#include <string>
#include <string_view>

namespace kv {

/// Appends the code point to the text in UTF-8; a value that is no code point
/// (a surrogate, or beyond U+10FFFF) is written as U+FFFD.
void appendUtf8(char32_t glyph, std::string &text);

/// Reads UTF-8 text into code points, refusing it as a whole when any byte is
/// out of place: a stray continuation byte, a sequence cut short, an overlong
/// form, a surrogate or a value beyond U+10FFFF. Where a file is read, such a
/// byte is a fault to name, not a glyph to guess.
[[nodiscard]] bool decodeUtf8Strictly(std::string_view text, std::u32string &glyphs);

} // namespace kv

#endif
