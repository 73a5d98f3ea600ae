#ifndef KV_UTF8_H
#define KV_UTF8_H

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

/// The code point standing in for bytes that do not make one.
constexpr char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

/// One step through a UTF-8 string: the code point read and the bytes it took.
struct Utf8Step {
    char32_t codePoint = REPLACEMENT_CHARACTER; ///< what the bytes say, or U+FFFD
    std::size_t length = 1;                     ///< bytes consumed, at least 1
};

/// Reads the code point that starts at byte `at` (below text.size()). A
/// sequence that is cut short, overlong, a surrogate, above U+10FFFF or a
/// stray continuation byte reads as one U+FFFD covering its longest start that
/// could still have begun a valid sequence, so that the next step starts at
/// the first byte that broke it. Never looks past the end of the text.
[[nodiscard]] Utf8Step decodeUtf8(std::string_view text, std::size_t at);

/// Reads UTF-8 text into code points, refusing it as a whole when any byte is
/// out of place: a stray continuation byte, a sequence cut short, an overlong
/// form, a surrogate or a value beyond U+10FFFF. Where a file is read, such a
/// byte is a fault to name, not a glyph to guess.
[[nodiscard]] bool decodeUtf8Strictly(std::string_view text, std::u32string &codePoints);

/// Appends the code point to the text in UTF-8; a value that is no code point
/// (a surrogate, or beyond U+10FFFF) is written as U+FFFD.
void appendUtf8(char32_t codePoint, std::string &text);

} // namespace kv

#endif
