#ifndef KV_GLYPH_WIDTH_H
#define KV_GLYPH_WIDTH_H

namespace kv {

/// The cells a code point takes: 2 for East Asian wide and fullwidth forms
/// (CJK, kana, Hangul, fullwidth Latin, the wide emoji blocks), 0 for what has
/// no cell of its own (control characters, combining marks, variation
/// selectors, zero-width format characters), 1 for everything else.
[[nodiscard]] int glyphWidth(char32_t codePoint);

} // namespace kv

#endif
