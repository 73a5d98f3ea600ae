/*
 * Parses the text form of a many-coloured sprite: a header of frames, width, height, slowdown and
 * colour, a palette mapping letters to colours, then each frame's glyph rows, optionally followed
 * by a colours layer and a background layer. ManyColouredReader pulls every line through next(),
 * which counts lines and can hold one back, so each fault records the line it concerns. Header
 * numbers are read saturating and checked with exceedsSpriteCells before any Sprite or cell vector
 * is built. The free helpers read lines that may end in CRLF, map the eight colour names and
 * recognise the marker line that comes before this format.
 */
#include "SpriteFileText.h"

#include "ResourceManager.h"
#include "Sprite.h"
#include "Utf8.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace kv {

namespace {

// Pairs a lower-case name with its Color for the linear search in colorFromName.
struct ColorName {
    const char *name;
    Color color;
};

const ColorName COLOR_NAMES[] = {
    {"black", Color::Black}, {"red", Color::Red},         {"green", Color::Green}, {"yellow", Color::Yellow},
    {"blue", Color::Blue},   {"magenta", Color::Magenta}, {"cyan", Color::Cyan},   {"white", Color::White},
};

// The exact first line that marksManyColouredSprite accepts, with or without a leading byte order
// mark.
const char *const MARK = "kv-sprite colours";
/// Editors on Windows may start a UTF-8 file with this.
const char *const BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Each message ends in "in file ", as SpriteFileFault describes; the line number travels
// separately in fault.line.
const char *const BAD_FRAME_COUNT = "Error: Invalid frame count in file ";
const char *const BAD_WIDTH = "Error: Invalid width in file ";
const char *const BAD_HEIGHT = "Error: Invalid height in file ";
const char *const TOO_LARGE = "Error: Sprite too large in file ";
const char *const BAD_SLOWDOWN = "Error: Invalid slowdown value in file ";
const char *const MISSING_COLOR = "Error: Missing color value in file ";
const char *const BAD_COLOR = "Error: Invalid color in file ";
const char *const MISSING_PALETTE = "Error: Missing palette in file ";
const char *const BAD_PALETTE_ENTRY = "Error: Invalid palette entry in file ";
const char *const REPEATED_LETTER = "Error: Palette letter repeated in file ";
const char *const MISSING_FRAME = "Error: Missing frame in file ";
const char *const BAD_ROWS = "Error: Missing or malformed frame rows in file ";
const char *const BAD_UTF8 = "Error: Invalid UTF-8 in file ";
const char *const CONTROL_CHARACTER = "Error: Control character in a frame row in file ";
const char *const BAD_COLOUR_ROWS = "Error: Missing or malformed colour layer rows in file ";
const char *const BAD_BACKGROUND_ROWS = "Error: Missing or malformed background layer rows in file ";
const char *const UNKNOWN_LETTER = "Error: Letter not in the palette in file ";
const char *const REPEATED_LAYER = "Error: Layer given twice for one frame in file ";
const char *const LINES_AFTER = "Error: Lines after the last frame in file ";

/// Beyond any header number that can load; larger ones saturate here.
constexpr long long NUMBER_CEILING = static_cast<long long>(INT_MAX) + 1;

/// "keyword N" with N in plain decimal digits and nothing else on the line:
/// false for any other line. Values beyond int saturate above it.
bool keywordNumber(const std::string &line, const std::string &keyword, long long &value)
{
    // At least one character must follow the keyword and its single space, so "frames" and "frames
    // " both fail; a second space or a sign fails in the digit loop.
    if (line.size() <= keyword.size() + 1 || line.compare(0, keyword.size(), keyword) != 0
        || line[keyword.size()] != ' ')
        return false;
    value = 0;
    for (std::size_t i = keyword.size() + 1; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9')
            return false;
        // Clamping at each step keeps value at most INT_MAX + 1, so value * 10 + 9 cannot overflow
        // long long; e.g. "99999999999" ends at 2147483648.
        value = std::min(NUMBER_CEILING, value * 10 + (line[i] - '0'));
    }
    return true;
}

// Returns 0 to 15 for a hex digit in either case, or -1 so rgbFromText can reject the text.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// #rrggbb in either case, or one of the eight names.
bool rgbFromText(const std::string &text, Rgb &rgb)
{
    Color named = Color::White;
    // A name such as "red" is tried first; otherwise exactly seven characters in the form #rrggbb
    // are required.
    if (colorFromName(text, named)) {
        rgb = Rgb::of(named);
        return true;
    }
    if (text.size() != 7 || text[0] != '#')
        return false;
    int channels[3] = {};
    for (int k = 0; k < 3; ++k) {
        const int high = hexDigit(text[1 + 2 * k]);
        const int low = hexDigit(text[2 + 2 * k]);
        if (high < 0 || low < 0)
            return false;
        // Two digits per channel, high digit first: "#1aff00" gives red 1 * 16 + 10 = 26.
        channels[k] = high * 16 + low;
    }
    rgb = Rgb(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
              static_cast<std::uint8_t>(channels[2]));
    return true;
}

// Printable ASCII other than space, so a palette letter can never clash with the space that layer
// rows use to mean unchanged.
bool isLetter(char c) { return c > ' ' && c < 0x7F; }

/// A character no editor shows, which a frame row never means to hold.
bool isControl(char32_t glyph) { return glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0); }

/// What a header says about the sprite as a whole.
struct Header {
    // Kept as long long so that saturated header values can be checked before they are narrowed to
    // int.
    long long frameCount = 0;
    long long width = 0;
    long long height = 0;
    long long slowdown = 0;
    Rgb colour;
    // Holds the header's name when it is one of the eight, otherwise White even though colour
    // holds the hex value.
    Color namedColour = Color::White;
};

/// Reads a many-coloured sprite file, one line at a time, counting lines so
/// that a fault can name its own.
class ManyColouredReader {
public:
    // Keeps references to the stream and the fault, so both must outlive the reader.
    ManyColouredReader(std::istream &stream, SpriteFileFault &faultFound) : in(stream), fault(faultFound) {}

    std::unique_ptr<Sprite> read()
    {
        // Header and palette are read before any Sprite is built, so a bad header allocates
        // nothing.
        if (!readHeader() || !readPalette())
            return nullptr;
        auto sprite = std::make_unique<Sprite>(static_cast<int>(header.frameCount));
        sprite->setWidth(static_cast<int>(header.width));
        sprite->setHeight(static_cast<int>(header.height));
        sprite->setSlowdown(static_cast<int>(header.slowdown));
        sprite->setColor(header.namedColour);
        // Exactly frameCount frames are read; the first failure abandons the partly built sprite,
        // which its unique_ptr frees.
        for (long long f = 0; f < header.frameCount; ++f)
            if (!readFrame(*sprite))
                return nullptr;
        std::string line;
        // Anything left after the last frame, even an empty line, is an error reported on that
        // extra line.
        if (next(line))
            return failed(LINES_AFTER);
        return sprite;
    }

private:
    /// The next line, or the one put back; false at the end of the file.
    bool next(std::string &line)
    {
        // A held line is returned first and counted again, undoing the decrement in putBack.
        if (heldBack) {
            heldBack = false;
            line = held;
            ++lineNumber;
            return true;
        }
        // At the end the count stays one past the last line, the one found missing.
        if (atEnd)
            return false;
        ++lineNumber;
        // Once the stream fails, atEnd stops any further reading and counting.
        atEnd = !readSpriteLine(in, line);
        return !atEnd;
    }
    /// Gives the line back to be read again by the next call to next().
    void putBack(const std::string &line)
    {
        // Only one line can be held, so a second putBack before next() would replace the first.
        held = line;
        heldBack = true;
        --lineNumber;
    }

    // Records the message with the current line and returns null, so read() can return the result
    // directly as its sprite.
    std::nullptr_t failed(const char *message)
    {
        fault.message = message;
        fault.line = lineNumber;
        return nullptr;
    }
    bool fail(const char *message)
    {
        failed(message);
        return false;
    }

    // The keyword line must come next in order; a missing line, a wrong keyword, a malformed
    // number or a value below least all give the same message at that line.
    bool readHeaderNumber(const char *keyword, long long least, const char *message, long long &value)
    {
        std::string line;
        if (!next(line) || !keywordNumber(line, keyword, value) || value < least)
            return fail(message);
        return true;
    }

    bool readHeader()
    {
        // The order is fixed; e.g. a file that gives width before frames fails with the invalid
        // frame count message.
        if (!readHeaderNumber("frames", 1, BAD_FRAME_COUNT, header.frameCount)
            || !readHeaderNumber("width", 1, BAD_WIDTH, header.width)
            || !readHeaderNumber("height", 1, BAD_HEIGHT, header.height))
            return false;
        // Checked as soon as all three dimensions are known, before the cell vector can grow
        // toward their product.
        if (exceedsSpriteCells(header.frameCount, header.width, header.height))
            return fail(TOO_LARGE);
        if (!readHeaderNumber("slowdown", 0, BAD_SLOWDOWN, header.slowdown))
            return false;
        // The file sets no upper limit on slowdown beyond the int range, so a saturated INT_MAX +
        // 1 is clamped to INT_MAX.
        header.slowdown = std::min<long long>(header.slowdown, INT_MAX);
        std::string line;
        const std::string keyword = "colour ";
        if (!next(line))
            return fail(MISSING_COLOR);
        // On a line shorter than the keyword, compare just reports a mismatch, so a bare "colour"
        // line fails as an invalid colour.
        if (line.compare(0, keyword.size(), keyword) != 0 || !rgbFromText(line.substr(keyword.size()), header.colour))
            return fail(BAD_COLOR);
        if (!colorFromName(line.substr(keyword.size()), header.namedColour))
            header.namedColour = Color::White;
        return true;
    }

    /// "palette", then one "letter colour" line per entry until the first frame.
    bool readPalette()
    {
        std::string line;
        // The palette line is required even when no entries follow.
        if (!next(line) || line != "palette")
            return fail(MISSING_PALETTE);
        while (next(line)) {
            // The first "frame" line ends the palette and is put back for readFrame to consume.
            if (line == "frame") {
                putBack(line);
                return true;
            }
            // An entry is one letter, one space and a value of at least one character, e.g. "r
            // #ff0000" or "x none".
            if (line.size() < 3 || !isLetter(line[0]) || line[1] != ' ')
                return fail(BAD_PALETTE_ENTRY);
            const unsigned char letter = static_cast<unsigned char>(line[0]);
            // given is indexed by the letter's byte value; isLetter keeps that value below 0x80.
            if (given[letter])
                return fail(REPEATED_LETTER);
            const std::string value = line.substr(2);
            if (value == "none")
                palette[letter] = Rgb::none();
            else if (!rgbFromText(value, palette[letter]))
                return fail(BAD_COLOR);
            given[letter] = true;
        }
        // Running out of lines inside the palette means that no frame followed.
        return fail(MISSING_FRAME);
    }

    bool readFrame(Sprite &sprite)
    {
        std::string line;
        if (!next(line) || line != "frame")
            return fail(MISSING_FRAME);
        std::vector<ConsoleCell> cells;
        // The glyph rows come first and set every cell's glyph, foreground and background before
        // any layer changes them.
        if (!readGlyphRows(cells))
            return false;
        bool colours = false;
        bool background = false;
        // The two layers may follow in either order, each at most once; the first other line is
        // put back and ends the frame.
        while (next(line)) {
            const bool isColours = line == "colours";
            if (!isColours && line != "background") {
                putBack(line);
                break;
            }
            bool &seen = isColours ? colours : background;
            if (seen)
                return fail(REPEATED_LAYER);
            seen = true;
            if (!readLayer(isColours, cells))
                return false;
        }
        // cells holds exactly width × height entries here, because readGlyphRows checked the glyph
        // count of every row.
        sprite.addFrame(
            Frame::ofCells(static_cast<int>(header.width), static_cast<int>(header.height), std::move(cells)));
        return true;
    }

    /// Height rows of width glyphs each, in UTF-8: the cells in the header's
    /// colour on opaque black, as a plain sprite's cells are drawn.
    bool readGlyphRows(std::vector<ConsoleCell> &cells)
    {
        std::string line;
        std::u32string glyphs;
        for (long long r = 0; r < header.height; ++r) {
            if (!next(line))
                return fail(BAD_ROWS);
            // Encoding and control characters are checked before the width, so a row with several
            // faults reports the encoding or control fault.
            if (!decodeUtf8Strictly(line, glyphs))
                return fail(BAD_UTF8);
            for (char32_t glyph : glyphs)
                if (isControl(glyph))
                    return fail(CONTROL_CHARACTER);
            // Width counts code points, not bytes, so a two-byte "é" fills one cell.
            if (glyphs.size() != static_cast<std::size_t>(header.width))
                return fail(BAD_ROWS);
            for (char32_t glyph : glyphs)
                cells.push_back(ConsoleCell{glyph, header.colour, Rgb(0, 0, 0)});
        }
        return true;
    }

    /// Height rows of width palette letters each, laid over the cells'
    /// foregrounds or backgrounds; a space keeps the cell's colour as it is.
    bool readLayer(bool foreground, std::vector<ConsoleCell> &cells)
    {
        const char *badRows = foreground ? BAD_COLOUR_ROWS : BAD_BACKGROUND_ROWS;
        const std::size_t width = static_cast<std::size_t>(header.width);
        std::string line;
        for (std::size_t r = 0; r < static_cast<std::size_t>(header.height); ++r) {
            // Layer rows are measured in bytes, one ASCII letter per cell, unlike glyph rows.
            if (!next(line) || line.size() != width)
                return fail(badRows);
            for (std::size_t c = 0; c < width; ++c) {
                const unsigned char letter = static_cast<unsigned char>(line[c]);
                if (letter == ' ')
                    continue;
                // Bytes of 0x80 and above are turned away before given is consulted, so the index
                // stays inside the 0x80-entry tables.
                if (letter >= 0x80 || !given[letter])
                    return fail(UNKNOWN_LETTER);
                // Row-major index; e.g. width 4, row 1, column 2 gives cell 6.
                ConsoleCell &cell = cells[r * width + c];
                (foreground ? cell.foreground : cell.background) = palette[letter];
            }
        }
        return true;
    }

    std::istream &in;
    SpriteFileFault &fault;
    long long lineNumber = 1; ///< the mark's line has been read
    std::string held;
    // held means something only while heldBack is true.
    bool heldBack = false;
    bool atEnd = false;
    Header header;
    // An entry is meaningful only where given is true, and readLayer checks given before reading
    // it.
    Rgb palette[0x80];
    bool given[0x80] = {};
};

} // namespace

bool readSpriteLine(std::istream &in, std::string &line)
{
    if (!std::getline(in, line))
        return false;
    // getline sets eof only when it stopped at the end of the stream rather than at a line feed;
    // e.g. "ab\r\n" gives "ab", while a final "ab\r" stays "ab\r".
    const bool endedByLineFeed = !in.eof();
    if (endedByLineFeed && !line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool colorFromName(const std::string &name, Color &color)
{
    // An exact, case-sensitive match against the eight names; color is left untouched on a miss.
    for (const ColorName &entry : COLOR_NAMES) {
        if (name == entry.name) {
            color = entry.color;
            return true;
        }
    }
    return false;
}

bool exceedsSpriteCells(long long frames, long long width, long long height)
{
    const unsigned long long ceiling = MAX_SPRITE_CELLS;
    const unsigned long long rowCells = static_cast<unsigned long long>(width);
    if (rowCells > ceiling)
        return true;
    const unsigned long long frameCells = rowCells * static_cast<unsigned long long>(height);
    if (static_cast<unsigned long long>(height) > ceiling || frameCells > ceiling)
        return true;
    // Division is used in place of a third multiplication: with a ceiling of 100 and 30 cells a
    // frame, 100 / 30 is 3, so 4 frames (120 cells) exceed it and 3 (90) do not; frameCells is at
    // least 1 since every factor is.
    return static_cast<unsigned long long>(frames) > ceiling / frameCells;
}

bool marksManyColouredSprite(const std::string &firstLine)
{
    return firstLine == MARK || firstLine == std::string(BYTE_ORDER_MARK) + MARK;
}

std::unique_ptr<Sprite> readManyColouredSprite(std::istream &in, SpriteFileFault &fault)
{
    // The reader lives only for this call.
    return ManyColouredReader(in, fault).read();
}

} // namespace kv
