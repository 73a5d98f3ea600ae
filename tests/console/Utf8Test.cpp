// UTF-8 read as the console reads it: each sequence that makes no code point
// is one U+FFFD, as long as its longest start that could have been valid.

#include "Utf8.h"
#include "ConsolePicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Reads the text step by step with decodeUtf8, which gives the code point at a byte offset and the
// number of bytes it used.
std::u32string decodeAll(std::string_view text)
{
    std::u32string codePoints;
    for (std::size_t at = 0; at < text.size();) {
        const kv::Utf8Step step = kv::decodeUtf8(text, at);
        // Each step must use at least one byte, since the loop advances only by step.length.
        EXPECT_GE(step.length, 1u);
        codePoints += step.codePoint;
        at += step.length;
    }
    return codePoints;
}

struct Utf8Case {
    const char *name;
    std::string bytes;
    std::u32string codePoints;
};

// The code point that every undecodable sequence is read as.
constexpr char32_t bad = kv::REPLACEMENT_CHARACTER;

// A sequence that starts well but is cut short by the end of the text or by a byte that cannot
// continue it gives one replacement; a byte that can never begin or continue a sequence gives one
// replacement of its own. Overlong forms, surrogates and values above U+10FFFF are replaced byte
// by byte.
const Utf8Case utf8Cases[] = {
    {"ASCII", "Az~", U"Az~"},
    {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
    {"the highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"overlong two bytes", "\xC0\xAF", {bad, bad}},
    {"overlong three bytes", "\xE0\x80\xAF", {bad, bad, bad}},
    {"overlong four bytes", "\xF0\x80\x80\xAF", {bad, bad, bad, bad}},
    {"a surrogate", "\xED\xA0\x80x", {bad, bad, bad, U'x'}},
    {"above U+10FFFF", "\xF4\x90\x80\x80", {bad, bad, bad, bad}},
    {"bytes that never start anything", "\xF5\xFF\xFE", {bad, bad, bad}},
    {"a stray continuation byte", "a\x80z", {U'a', bad, U'z'}},
    {"cut short by the end", "a\xE2\x82", {U'a', bad}},
    {"cut short by the end, four bytes", "\xF0\x9F\x98", {bad}},
    {"cut short by a letter", "\xE2\x82z", {bad, U'z'}},
    {"each maximal subpart one U+FFFD",
     "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     {U'a', bad, bad, bad, U'b', bad, U'c', bad, bad, U'd'}},
};

TEST(Utf8, ReadsEachSequenceOrOneReplacementPerBadSequence)
{
    for (const Utf8Case &c : utf8Cases)
        EXPECT_TRUE(decodeAll(c.bytes) == c.codePoints) << c.name;
}

TEST(Utf8, TheStrictReaderRefusesExactlyWhatTheConsoleReplaces)
{
    for (const Utf8Case &c : utf8Cases) {
        std::u32string strict;
        // The strict reader must fail exactly on the cases where the lenient reader produced a
        // replacement.
        const bool replaced = c.codePoints.find(bad) != std::u32string::npos;
        EXPECT_EQ(!replaced, kv::decodeUtf8Strictly(c.bytes, strict)) << c.name;
        if (!replaced) {
            EXPECT_TRUE(strict == c.codePoints) << c.name;
        }
    }
    std::u32string spelled;
    // A U+FFFD encoded in the text decodes to itself and does not count as a failure.
    ASSERT_TRUE(kv::decodeUtf8Strictly("a\xEF\xBF\xBD", spelled)) << "U+FFFD written out is no fault";
    EXPECT_TRUE(spelled == U"a\uFFFD");
}

TEST(Utf8, WritesWhatItReads)
{
    std::string text;
    for (char32_t codePoint : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'})
        kv::appendUtf8(codePoint, text);
    EXPECT_EQ("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", text);
    EXPECT_TRUE(decodeAll(text) == U"A\u00E9\u20AC\U0001F600\U0010FFFF");
    std::string noCodePoints;
    // Values that are not code points are written as the three bytes of U+FFFD.
    kv::appendUtf8(0xD800, noCodePoints);
    kv::appendUtf8(0x110000, noCodePoints);
    EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD", noCodePoints) << "a surrogate and a value past U+10FFFF";
}

TEST(Utf8, NeverReadsPastTheText)
{
    // A sequence cut at the end of a buffer of exactly its length: an overrun shows under ASan.
    for (const std::string bytes : {"\xE2\x82", "\xF0\x9F\x98", "\xC3", "\xF4\x8F\xBF"}) {
        // The buffer holds exactly the bytes and no terminator, so any read past the last byte is
        // outside the allocation.
        const auto buffer = std::make_unique<char[]>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), buffer.get());
        EXPECT_TRUE(decodeAll(std::string_view(buffer.get(), bytes.size())) == std::u32string(1, bad)) << bytes.size();
    }
}

TEST(Utf8, ConsoleShowsBadBytesAsReplacementGlyphs)
{
    kv::Console console = kvtest::dottedConsole(6, 1);
    // Six columns: 'a', one replacement for the cut-short byte before '(', the '(', and three
    // replacements for the surrogate's bytes.
    EXPECT_EQ(6, console.print(0, 0, "a\xC3(\xED\xA0\x80", kv::Rgb(255, 255, 255)));
    EXPECT_EQ("a\uFFFD(\uFFFD\uFFFD\uFFFD\n", kvtest::picture(console));
}

} // namespace
