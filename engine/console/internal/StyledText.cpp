/*
 * Turns UTF-8 text with brace colour markup into coloured glyphs in one pass over the bytes.
 * MarkupReader tries readMarkup at each '{' and otherwise decodes one code point; a '{' that makes
 * no tag is read as an ordinary glyph. A colour tag pushes the colours then in force onto a stack,
 * and '{/}' pops them back, so nested tags restore the outer colours.
 */
#include "StyledText.h"

#include "GlyphWidth.h"
#include "Utf8.h"

#include <utility>

namespace kv {
namespace {

struct Colours {
    Rgb foreground;
    Rgb background;
};

bool readHexDigit(char c, int &value)
{
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else
        return false;
    return true;
}

bool readHexColour(std::string_view text, Rgb &colour)
{
    // Only the exact seven-character '#rrggbb' form is taken; '#abc' fails, and the tag's brace is
    // then read as text.
    if (text.size() != 7 || text[0] != '#')
        return false;
    std::uint8_t channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        int high = 0;
        int low = 0;
        if (!readHexDigit(text[1 + 2 * i], high) || !readHexDigit(text[2 + 2 * i], low))
            return false;
        // Two hex digits make one channel: '1a' gives 1 * 16 + 10 = 26; the colour made is always
        // opaque.
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    colour = Rgb(channels[0], channels[1], channels[2]);
    return true;
}

bool readColour(std::string_view text, Rgb &colour)
{
    static const std::pair<std::string_view, Color> names[] = {
        {"black", Color::Black}, {"red", Color::Red},         {"green", Color::Green}, {"yellow", Color::Yellow},
        {"blue", Color::Blue},   {"magenta", Color::Magenta}, {"cyan", Color::Cyan},   {"white", Color::White},
    };
    // Names match exactly and case-sensitively: 'Red' is not found here and then fails as a hex
    // colour too.
    for (const auto &[name, named] : names)
        if (text == name) {
            colour = Rgb::of(named);
            return true;
        }
    return readHexColour(text, colour);
}

/// Reads the inside of a colour tag ("red", "#102030", "bg:blue", "bg:none")
/// into the colours it sets; false when it is not one.
bool readColourTag(std::string_view tag, Colours &colours)
{
    constexpr std::string_view backgroundPrefix = "bg:";
    // Without the 'bg:' prefix the tag sets the foreground, and 'none' is accepted only after
    // 'bg:', so '{none}' is not a tag.
    if (tag.substr(0, backgroundPrefix.size()) != backgroundPrefix)
        return readColour(tag, colours.foreground);
    tag.remove_prefix(backgroundPrefix.size());
    if (tag == "none") {
        colours.background = Rgb::none();
        return true;
    }
    return readColour(tag, colours.background);
}

class MarkupReader {
public:
    MarkupReader(std::string_view text, Rgb foreground, Rgb background) : text(text)
    {
        current = Colours{foreground, background};
    }

    std::vector<StyledGlyph> read()
    {
        while (at < text.size())
            if (!(text[at] == '{' && readMarkup()))
                readGlyph();
        // The glyphs are moved out, so each reader gives its glyphs once.
        return std::move(glyphs);
    }

private:
    /// Reads the markup at a '{'; false when it is none, and the brace is text.
    bool readMarkup()
    {
        if (text.substr(at, 2) == "{{") {
            add(U'{');
            at += 2;
            return true;
        }
        // The longest tag is "bg:#rrggbb"; looking no further keeps a text
        // full of lone braces from being searched to its end at each one.
        constexpr std::size_t longestTag = 10;
        // close counts from at + 1; looking at 11 bytes finds the '}' right after a 10-byte tag,
        // as in '{bg:#102030}'.
        const std::size_t close = text.substr(at + 1, longestTag + 1).find('}');
        if (close == std::string_view::npos)
            return false;
        const std::string_view tag = text.substr(at + 1, close);
        if (tag == "/") {
            // A '{/}' with no tag open is still consumed, and changes nothing.
            if (!open.empty()) {
                current = open.back();
                open.pop_back();
            }
        } else {
            Colours next = current;
            // An unknown tag changes nothing, and returning false makes read() take the '{' as a
            // glyph.
            if (!readColourTag(tag, next))
                return false;
            open.push_back(current);
            current = next;
        }
        // Skips the '{', the tag and the '}': close + 2 bytes in all.
        at += close + 2;
        return true;
    }

    void readGlyph()
    {
        const Utf8Step step = decodeUtf8(text, at);
        at += step.length;
        add(step.codePoint);
    }

    void add(char32_t glyph)
    {
        const int width = glyphWidth(glyph);
        // Glyphs of width 0 are dropped, but a line end is kept (at width 0) because layout breaks
        // lines at it.
        if (width > 0 || glyph == U'\n')
            glyphs.push_back(StyledGlyph{glyph, current.foreground, current.background, width});
    }

    std::string_view text;
    std::size_t at = 0;
    Colours current;
    std::vector<Colours> open;
    std::vector<StyledGlyph> glyphs;
};

} // namespace

std::vector<StyledGlyph> readStyledText(std::string_view text, Rgb foreground, Rgb background)
{
    return MarkupReader(text, foreground, background).read();
}

} // namespace kv
