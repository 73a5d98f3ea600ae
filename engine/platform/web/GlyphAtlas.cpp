/*
 * Rasterises glyphs on demand with stb_truetype into one SIDE×SIDE coverage picture and caches
 * each by code point and size, so every glyph is drawn once per font. New glyphs are packed left
 * to right in rows, each row as tall as its tallest glyph, with GAP pixels between neighbours.
 * Every placement widens a band of changed rows, which takeChangedRows hands out and resets so the
 * caller can upload just those rows. Until load succeeds, glyph returns null and shownCode returns
 * the code unchanged.
 */
#include "GlyphAtlas.h"

#include "LogManager.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace kv::web {

namespace {

// The full block at the corner, and the empty pixel kept around each glyph so
// that smooth sampling at its quad's edges reads nothing of its neighbours.
constexpr int FULL_BLOCK = 4;
constexpr int GAP = 2;
// Bold grows a glyph's outline by one pixel, as the desktop's font renderer does.
constexpr int BOLD_GROWTH = 1;

constexpr std::uint32_t REPLACEMENT_CHARACTER = 0xfffd;
constexpr std::uint32_t PLAIN_REPLACEMENT = '?';
// What a font without an 'H' is taken to have, in character sizes.
constexpr float USUAL_CAPITAL_HEIGHT = 0.73f;

// The size goes in the high 32 bits and the code point in the low ones, so 'A' (0x41) at size 16
// keys as (16 << 32) | 0x41.
std::uint64_t keyOf(std::uint32_t code, unsigned size) { return static_cast<std::uint64_t>(size) << 32 | code; }

} // namespace

struct GlyphAtlas::Font {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

// The changed band starts as rows 0 to FULL_BLOCK, so the first takeChangedRows reports the corner
// block for upload.
GlyphAtlas::GlyphAtlas() : coverage(static_cast<std::size_t>(SIDE) * SIDE, 0)
{
    for (int y = 0; y < FULL_BLOCK; ++y)
        std::fill_n(coverage.begin() + y * SIDE, FULL_BLOCK, 0xff);
    penX = FULL_BLOCK + GAP;
    rowHeight = FULL_BLOCK;
    changedTop = 0;
    changedBottom = FULL_BLOCK;
}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::load(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    auto next = std::make_unique<Font>();
    next->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A negative offset means there is no font at index 0; on any failure the previous font stays
    // loaded, since it is replaced only below.
    if (next->bytes.empty() || stbtt_GetFontOffsetForIndex(next->bytes.data(), 0) < 0
        || !stbtt_InitFont(&next->info, next->bytes.data(), stbtt_GetFontOffsetForIndex(next->bytes.data(), 0)))
        return false;
    // Cached glyphs and the set of logged code points belong to the old font, so both are emptied.
    font = std::move(next);
    glyphs.clear();
    named.clear();
    return true;
}

const AtlasGlyph *GlyphAtlas::glyph(std::uint32_t code, unsigned size)
{
    if (!font || size == 0)
        return nullptr;
    const std::uint64_t key = keyOf(code, size);
    auto found = glyphs.find(key);
    if (found == glyphs.end())
        found = glyphs.emplace(key, rasterise(code, size)).first;
    return &found->second;
}

bool GlyphAtlas::fontHas(std::uint32_t code) const
{
    return font && stbtt_FindGlyphIndex(&font->info, static_cast<int>(code)) != 0;
}

std::uint32_t GlyphAtlas::replacement() const
{
    return fontHas(REPLACEMENT_CHARACTER) ? REPLACEMENT_CHARACTER : PLAIN_REPLACEMENT;
}

std::uint32_t GlyphAtlas::shownCode(std::uint32_t code)
{
    if (!font || fontHas(code))
        return code;
    const std::uint32_t shown = replacement();
    // insert succeeds only the first time a code point is seen, so each missing code point is
    // logged once.
    if (named.insert(code).second)
        LogManager::instance().log("Warning: the font has no glyph for U+%04X: it shows as U+%04X.\n",
                                   static_cast<unsigned>(code), static_cast<unsigned>(shown));
    return shown;
}

float GlyphAtlas::capitalHeight(unsigned size)
{
    const AtlasGlyph *capital = fontHas('H') ? glyph('H', size) : nullptr;
    if (!capital || capital->height == 0)
        return USUAL_CAPITAL_HEIGHT * static_cast<float>(size);
    // top is negative above the baseline: an 'H' whose box starts at y0 = -11 has top -12 after
    // bold growth, giving a height of 12.
    return static_cast<float>(-capital->top);
}

bool GlyphAtlas::place(int width, int height, int &x, int &y)
{
    // A glyph that would run past the right edge with its gap starts a new row: at penX 1000 a
    // glyph 30 wide needs 1032 > 1024 and wraps.
    if (penX + width + GAP > SIDE) {
        penX = 0;
        penY += rowHeight + GAP;
        rowHeight = 0;
    }
    // When the atlas is full the glyph keeps only its advance and draws nothing.
    if (penY + height + GAP > SIDE || width + GAP > SIDE)
        return false;
    x = penX;
    y = penY;
    penX += width + GAP;
    rowHeight = std::max(rowHeight, height);
    changedTop = std::min(changedTop, y);
    changedBottom = std::max(changedBottom, y + height);
    return true;
}

AtlasGlyph GlyphAtlas::rasterise(std::uint32_t code, unsigned size)
{
    AtlasGlyph result;
    const float scale = stbtt_ScaleForMappingEmToPixels(&font->info, static_cast<float>(size));
    int advanceWidth = 0, leftBearing = 0;
    stbtt_GetCodepointHMetrics(&font->info, static_cast<int>(code), &advanceWidth, &leftBearing);
    // With a scale of 0.02, an advance of 600 font units rounds to 12 pixels, and bold makes it
    // 13.
    result.advance = std::round(static_cast<float>(advanceWidth) * scale) + static_cast<float>(BOLD_GROWTH);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&font->info, static_cast<int>(code), scale, scale, &x0, &y0, &x1, &y1);
    const int width = x1 - x0, height = y1 - y0;
    // Glyphs without ink, such as a space, get only an advance and take no room in the atlas.
    if (width <= 0 || height <= 0)
        return result;
    std::vector<unsigned char> plain(static_cast<std::size_t>(width) * height);
    stbtt_MakeCodepointBitmap(&font->info, plain.data(), width, height, width, scale, scale, static_cast<int>(code));
    // Bold: each pixel takes the most coverage of itself and its neighbours
    // to the left and below, widening every stroke by a pixel to the right
    // and upwards, where the desktop's emboldened glyphs grow.
    const int boldWidth = width + BOLD_GROWTH, boldHeight = height + BOLD_GROWTH;
    int atX = 0, atY = 0;
    if (!place(boldWidth, boldHeight, atX, atY))
        return result;
    const auto at = [&](int x, int y) -> int {
        return x >= 0 && y >= 0 && x < width && y < height ? plain[static_cast<std::size_t>(y) * width + x] : 0;
    };
    for (int y = 0; y < boldHeight; ++y)
        for (int x = 0; x < boldWidth; ++x)
            coverage[static_cast<std::size_t>(atY + y) * SIDE + atX + x] = static_cast<std::uint8_t>(
                std::max(std::max(at(x, y - 1), at(x - 1, y - 1)), std::max(at(x, y), at(x - 1, y))));
    // The top moves up by BOLD_GROWTH because the grown picture's first row lies one above the
    // plain bitmap's first row.
    result = AtlasGlyph{x0, y0 - BOLD_GROWTH, boldWidth, boldHeight, atX, atY, result.advance};
    return result;
}

bool GlyphAtlas::takeChangedRows(int &top, int &bottom)
{
    // Resetting to SIDE and 0 lets the next placement's min and max start a fresh band.
    if (changedTop >= changedBottom)
        return false;
    top = changedTop;
    bottom = changedBottom;
    changedTop = SIDE;
    changedBottom = 0;
    return true;
}

} // namespace kv::web
